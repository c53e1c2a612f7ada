#include "app/EntryPoint.h"
#include "app/OrvaneApplication.h"

#include <string>

// Tarvok [LEVEL]: the start menu, or LEVEL played straight away.
int main(int argc, char** argv)
{
    int code;
    {
        Orvane::Application application(argc > 1 ? argv[1] : "");
        code = Lumbra::EntryPoint::run(application);
    }
    return code;
}
