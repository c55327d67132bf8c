/*
 * Checks that é in a QStringLiteral is one UTF-16 unit.
 */
#include <gtest/gtest.h>
#include <QString>

TEST(Build, QtStringsAreUtf16)
{
    EXPECT_EQ(QStringLiteral("\u00e9").size(), 1);
}
