#include "app/application.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // The window tests need no display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    describeApplication(); // as the program does
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
