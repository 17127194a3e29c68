/*
 * Loads the built shared library with RTLD_NOW, so an unresolved symbol fails here.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

TEST(Dorvalix, SharedLibraryLoadsByName)
{
    void* h = dlopen(KALMOR_BINARY_DIR "/bin/libdorvalix.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    dlclose(h);
}
