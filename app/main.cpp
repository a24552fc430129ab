// The demo program: one window with the design surface.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <zo/Version.h>
#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/backend/SdlWindowSystem.h>
#include <zo/gdiplus/GdiPlus.h>
#include <zo/vcl/Forms.h>
#include "Unit1.h"

using namespace zo;
using namespace zo::demo;

namespace {

// An empty Screenshot means that none was asked for.
struct TOptions {
  bool Headless = false;
  std::string Screenshot;
};

// Goes to stdout when asked for and to stderr after a bad command line, so that the output of a
// normal run stays apart from complaints.
void PrintUsage(std::FILE* AOut) {
  std::fputs(
      "Usage: zo-demo [--headless [--screenshot FILE]] | --version | --help\n"
      "  (no option)        open the demo window (needs a display)\n"
      "  --headless         build and paint the window off-screen, then exit\n"
      "  --screenshot FILE  with --headless: write the painted window as PNG to FILE\n"
      "  --version          print the version\n"
      "  --help             show this text\n",
      AOut);
}

// Returns -1 to go on, else the exit code.
int ParseArguments(int argc, char** argv, TOptions& AOptions) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      PrintUsage(stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("zo-demo %s\n", zo::Version);
      return 0;
    }
    if (std::strcmp(arg, "--headless") == 0) {
      AOptions.Headless = true;
    } else if (std::strcmp(arg, "--screenshot") == 0) {
      if (i + 1 >= argc) {
        std::fputs("zo-demo: --screenshot needs a FILE\n", stderr);
        PrintUsage(stderr);
        return 2;
      }
      // The next argument is taken whatever it looks like: `--screenshot --headless` names the
      // file '--headless', leaves Headless false and so ends in the check after the loop.
      AOptions.Screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "zo-demo: unknown argument '%s'\n", arg);
      PrintUsage(stderr);
      return 2;
    }
  }
  // Waits until all arguments are read, so --headless may come after --screenshot.
  if (!AOptions.Screenshot.empty() && !AOptions.Headless) {
    std::fputs("zo-demo: --screenshot needs --headless\n", stderr);
    return 2;
  }
  return -1;
}

// Needs Form1 already created by main. The message loop is not run in this mode, so the form is
// shown and its pending messages handled here, which lets the program end by itself. Returns the
// exit code.
int RunHeadless(const TOptions& AOptions) {
  Form1->Show();
  Application->ProcessMessages();
  if (AOptions.Screenshot.empty()) return 0;
  // Saving a picture is asked of the headless class itself; a failed cast is reported like a
  // failed write.
  auto* display = dynamic_cast<backend::HeadlessWindowSystem*>(&Application->WindowSystem());
  if (!display || !display->SaveScreenshot(AOptions.Screenshot)) {
    std::fprintf(stderr, "zo-demo: cannot write the screenshot to '%s'\n", AOptions.Screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  // Help, version and mistakes leave here, before a window system is chosen, so --help works
  // without a display.
  if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;

  if (options.Headless) {
    Application->SetWindowSystem(std::make_unique<backend::HeadlessWindowSystem>());
  } else {
    // Failure to set up SDL arrives as an exception; its text is printed and the exit code is 1.
    try {
      Application->SetWindowSystem(backend::CreateSdlWindowSystem());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }

  // Startup fills in the token, and the shutdown at the end needs the same one.
  std::uintptr_t gdiplusToken = 0;
  GdiplusStartupInput gdiplusInput;
  GdiplusStartup(gdiplusToken, &gdiplusInput, nullptr);

  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->SetTitle("zo-demo");
  Application->CreateForm(Form1);
  int code = 0;
  if (options.Headless) code = RunHeadless(options);
  else Application->Run();
  // The forms go before the drawing layer shuts down.
  Application->DestroyComponents();
  // The form was destroyed with the components, so the global pointer is cleared rather than left
  // dangling.
  Form1 = nullptr;
  GdiplusShutdown(gdiplusToken);
  return code;
}
