#include "app/EntryPoint.h"
#include "app/OrvaneApplication.h"

#include <string>

// Tarvok [LEVEL]: LEVEL is the level played at start (until the menus exist).
int main(int argc, char** argv)
{
    int code;
    {
        Orvane::Application application(argc > 1 ? argv[1] : "");
        code = Lumbra::EntryPoint::run(application);
    }
    return code;
}
