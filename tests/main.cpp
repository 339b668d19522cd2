// One main for every test program: the application object must exist before
// any control or font is made, and tests run on Qt's offscreen platform. A
// suite that links the pack (or the demo's window) registers their classes
// here, at start, as a program does.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#if defined(KVT_TESTS_REGISTER_PACK)
#include <KVT_Pack.h>
#endif
#if defined(KVT_TESTS_REGISTER_APP)
#include "mainfrm.h"
#endif

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
#if defined(KVT_TESTS_REGISTER_PACK)
    RegisterKvtPack();
#endif
#if defined(KVT_TESTS_REGISTER_APP)
    RegisterMainForm();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
