#pragma once

#include "TestSupport.h"
#include "XTestClient.h"

#include <QGuiApplication>

// How the tests on a private X server (tests/run-under-x11, tests/run-under-plasma) begin.

// In initTestCase: the test runs on an X server (without one it is skipped, or fails where desktop
// tools are required) and waits until the window manager frames new windows, since one mapped
// while it starts up may never be shown.
#define PELMORA_INIT_X11_TEST()                                                                            \
    do {                                                                                                   \
        PELMORA_REQUIRE_TOOL(QGuiApplication::platformName() == u"xcb", "an X server (tests/run-under-x11)"); \
        QVERIFY2(XTestClient().waitForWindowManager(), "no window manager frames new windows");            \
    } while (false)

// The test's main(): the environment of every test, on the X server named by DISPLAY.
#define PELMORA_X11_TEST_MAIN(Application, TestObject)   \
    int main(int argc, char **argv)                      \
    {                                                    \
        prepareTestEnvironment();                        \
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))     \
            qputenv("QT_QPA_PLATFORM", "xcb");           \
        Application app(argc, argv);                     \
        TestObject test;                                 \
        return QTest::qExec(&test, argc, argv);          \
    }
