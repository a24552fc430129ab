// The hosts' headers first, ours after them.
#include <gtest/gtest.h>

#include <string>

#ifdef ZO_TEST_QT
#include <QtCore/QObject>
#include <QtWidgets/QWidget>
#endif
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "ZoAllHeaders.h"

#include "HostChecks.h"

// Runs the shared checks in a translation unit where the hosts' macros already exist when our
// headers are parsed, so a clash stops the build.
TEST(MixedHeaders, HostHeadersFirst) {
  EXPECT_TRUE(zo_header_checks::HostNamesWork());
  EXPECT_TRUE(zo_header_checks::OurNamesWork());
}
