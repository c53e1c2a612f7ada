// Keeps the GL render system plug-in and the software GL driver mapped for the
// whole test process. Ogre and Mesa unload them when a root or context goes
// away, after which LeakSanitizer can no longer say which library owned the
// allocations they keep until exit, and so cannot apply tests/lsan.supp.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepGraphicsLoaded {
    KeepGraphicsLoaded()
    {
        for (const char* path : {TARVOK_GL_PLUGIN, TARVOK_GL_DRIVER})
            if (path[0])
                dlopen(path, RTLD_LAZY | RTLD_NODELETE);
    }
} keepGraphicsLoaded;
} // namespace
