#include "app/EntryPoint.h"
#include "app/OrvaneApplication.h"

int main()
{
    int code;
    {
        Orvane::Application application;
        code = Lumbra::EntryPoint::run(application);
    }
    return code;
}
