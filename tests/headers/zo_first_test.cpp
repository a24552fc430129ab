// Our headers first, the hosts' after them.
#include <gtest/gtest.h>

#include <string>

#include "ZoAllHeaders.h"

#ifdef ZO_TEST_QT
#include <QtCore/QObject>
#include <QtWidgets/QWidget>
#endif
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "HostChecks.h"

// Runs the same shared checks with our headers parsed before the hosts' macros exist, so names we
// leave behind meet the hosts' declarations.
TEST(MixedHeaders, OurHeadersFirst) {
  EXPECT_TRUE(zo_header_checks::HostNamesWork());
  EXPECT_TRUE(zo_header_checks::OurNamesWork());
}
