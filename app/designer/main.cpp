// zo-designer: draw, arrange, zoom, undo, save, reopen and export line drawings.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/backend/SdlWindowSystem.h>
#include <zo/gdiplus/GdiPlus.h>
#include <zo/vcl/Forms.h>

#include "DesignerForm.h"
#include "DesignerVersion.h"

using namespace zo;
using namespace zo::designer;

namespace {

struct TOptions {
  bool Headless = false;
  bool Layout = false;
  std::string Screenshot;
  std::string Open;
};

// The stream is the caller's choice: requested help goes to stdout, help after a mistake to
// stderr.
void PrintUsage(std::FILE* AOut) {
  std::fputs(
      "Usage: zo-designer [OPTION]... [FILE]\n"
      "Draw lines on a design surface: place, arrange, zoom, undo, save and export them.\n"
      "\n"
      "  FILE               open this drawing (JSON) at the start\n"
      "  --headless         build and paint the window off-screen, then exit\n"
      "  --screenshot PNG   with --headless: write the painted window to PNG\n"
      "  --layout           with --headless: print each command's button as 'id x y w h', the menu\n"
      "                     titles as 'menuN x y w h' and each command's access key\n"
      "  --help             show this text and exit\n"
      "  --version          show the version and exit\n",
      AOut);
}

// Returns -1 to go on, else the exit code.
int ParseArguments(int argc, char** argv, TOptions& AOptions) {
  // --help and --version end the scan at once, so the arguments after them are not looked at.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("zo-designer %s\n", DesignerVersion);
      return 0;
    }
    if (arg == "--headless") {
      AOptions.Headless = true;
    } else if (arg == "--layout") {
      AOptions.Layout = true;
    } else if (arg == "--screenshot" && i + 1 < argc) {
      AOptions.Screenshot = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && AOptions.Open.empty()) {
      AOptions.Open = arg;
    } else {
      // Also reached by a second FILE, an empty argument, and --screenshot as the last argument,
      // which has no file name to take.
      std::fprintf(stderr, "zo-designer: unknown option '%s'\n", arg.c_str());
      PrintUsage(stderr);
      return 2;
    }
  }
  // Checked after the loop so that the order does not matter: `--layout --headless` is as good as
  // the reverse.
  if ((!AOptions.Screenshot.empty() || AOptions.Layout) && !AOptions.Headless) {
    std::fputs("zo-designer: --screenshot and --layout need --headless\n", stderr);
    return 2;
  }
  return -1;
}

void PrintLayout(TDesignerForm& AForm) {
  for (const TCommand& command : AForm.Commands()) {
    // Commands without a button have no place to print; their access keys can still appear in the
    // menu part below.
    if (!command.Button) continue;
    const TPoint o = command.Button->FormOrigin();
    std::printf("%s %d %d %d %d\n", command.Id.c_str(), o.X, o.Y, command.Button->Width(), command.Button->Height());
  }
  auto print = [](const char* AName, TControl* AControl) {
    const TPoint o = AControl->FormOrigin();
    std::printf("%s %d %d %d %d\n", AName, o.X, o.Y, AControl->Width(), AControl->Height());
  };
  print("surface", AForm.Viewport());
  print("penwidth", AForm.PenWidthEdit());
  print("color", AForm.ColorEdit());
  print("zoomfield", AForm.ZoomEdit());
  print("startarrow", AForm.StartArrowBox());
  print("endarrow", AForm.EndArrowBox());
  print("texturebox", AForm.TextureBox());
  for (size_t i = 0; i < AForm.Swatches().size(); ++i)
    print(("swatch" + std::to_string(i)).c_str(), AForm.Swatches()[i]);
  print("statusbar", AForm.StatusBar());
  // The menu bar's titles as menu0.., and each command's menu and access key as 'key_ID LETTER MENU 0 0'.
  TMenuBar* bar = AForm.MenuBar();
  const TPoint o = bar->FormOrigin();
  for (int i = 0; i < bar->MenuCount(); ++i) {
    const TRect t = bar->TitleRect(i);
    std::printf("menu%d %d %d %d %d\n", i, o.X + t.Left, o.Y + t.Top, t.Width(), t.Height());
    TPopupMenu* menu = bar->Menus(i);
    // Runs the menu's own handler as opening it would, so whatever that does to the items is done
    // before their captions are read.
    if (menu->OnPopup) menu->OnPopup(menu);
    for (int j = 0; j < menu->Items().Count(); ++j) {
      const std::string caption = menu->Items().Items(j)->Caption();
      // Items are matched to commands by displayed caption, so commands that share a caption each
      // get a line; an item without an access key prints nothing.
      for (const TCommand& command : AForm.Commands())
        if (command.Caption == DisplayedCaption(caption) && AccessKeyOf(caption))
          std::printf("key_%s %c %d 0 0\n", command.Id.c_str(), AccessKeyOf(caption), i);
    }
  }
}

// The background texture is read from the working directory when the surface is made; it comes
// from the program's data folder instead.
std::filesystem::path DataDirectory(const char* AArgv0) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  // When the link cannot be read, the folder part of argv[0] serves. A bare `zo-designer` has
  // none, which makes the candidates relative to the working directory.
  const fs::path base = error ? fs::path(AArgv0).parent_path() : exe.parent_path();
  // For /usr/bin/zo-designer this tries /usr/bin first, then /usr/bin/../share/zo-designer. With
  // an error code passed in, a path that cannot be examined counts as absent instead of throwing.
  for (const fs::path& candidate : {base, base / ".." / "share" / "zo-designer"})
    if (fs::exists(candidate / "backTexture_01.bmp", error)) return candidate;
  // Empty means not found, and main then stays in the working directory.
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;

  // The window system is put in place before Initialize and before the form is made, both of which
  // come after this choice.
  if (options.Headless) {
    Application->SetWindowSystem(std::make_unique<backend::HeadlessWindowSystem>());
  } else {
    try {
      Application->SetWindowSystem(backend::CreateSdlWindowSystem());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }

  std::uintptr_t gdiplusToken = 0;
  GdiplusStartupInput gdiplusInput;
  // Started before the form exists and shut down after the components are destroyed, so that no
  // drawing object outlives it.
  GdiplusStartup(gdiplusToken, &gdiplusInput, nullptr);

  Application->Initialize();
  Application->SetTitle("zo-designer");
  Application->SetMainFormOnTaskBar(true);
  TDesignerForm* form = nullptr;
  {
    std::error_code error;
    // The move to the data folder lasts only while the form is made. The old directory must be
    // back before OpenFile below, or a relative FILE would be looked for among the program's data.
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    const std::filesystem::path data = DataDirectory(argv[0]);
    if (!data.empty()) std::filesystem::current_path(data, error);
    Application->CreateForm(form);
    std::filesystem::current_path(cwd, error);
  }
  // Captures the pointer by value, so it can be set only after CreateForm has filled it in.
  Application->OnIdle = [form](TObject*) { form->Idle(); };
  int code = 0;
  // A failed open does not stop the run: the window still comes up, or the headless pass still
  // paints and prints, but only the headless run reports it with exit code 1.
  if (!options.Open.empty() && !form->OpenFile(options.Open)) {
    std::fprintf(stderr, "zo-designer: %s\n", form->Message().c_str());
    if (options.Headless) code = 1;
  }
  // A designer that stopped with unsaved changes left a copy: offered back unless the message of a
  // failed open is showing, which the question would replace.
  if (!form->PromptOpen() && form->OfferRecovery() && options.Headless) std::fprintf(stderr, "zo-designer: %s\n", form->Message().c_str());
  // No message loop runs here, so one round is made by hand: show, handle messages, do the idle
  // work, then handle the messages that work may have caused. Only then are the layout and the
  // screenshot taken.
  if (options.Headless) {
    form->Show();
    Application->ProcessMessages();
    form->Idle();
    Application->ProcessMessages();
    if (options.Layout) PrintLayout(*form);
    if (!options.Screenshot.empty()) {
      // SaveScreenshot is called on the headless class, hence the cast from the general window
      // system.
      auto* display = dynamic_cast<backend::HeadlessWindowSystem*>(&Application->WindowSystem());
      if (!display || !display->SaveScreenshot(options.Screenshot)) {
        std::fprintf(stderr, "zo-designer: cannot write the screenshot to '%s'\n", options.Screenshot.c_str());
        code = 1;
      }
    }
  } else {
    // The loop sleeps until something happens; the autosave wakes it now and then to look.
    std::jthread autosaveTicker([](std::stop_token AStop) {
      // The mutex guards no data; it is there because the wait needs a lock.
      std::mutex mutex;
      std::condition_variable_any wake;
      std::unique_lock lock(mutex);
      while (!AStop.stop_requested()) {
        // Nothing notifies this condition and its predicate stays false, so the wait ends after
        // five seconds or when a stop is requested. The token cuts it short, so closing the
        // program does not have to sit out the interval.
        wake.wait_for(lock, AStop, std::chrono::seconds(5), [] { return false; });
        // Asked again because the wait may have ended through the stop, when no further wake is
        // wanted.
        if (!AStop.stop_requested()) Application->WindowSystem().Wake();
      }
    });
    // Once this returns, the end of the block destroys the ticker, which requests the stop and
    // joins the thread, so no Wake comes during the teardown below.
    Application->Run();
  }
  // The handler holds the form's pointer, so it goes before the form does.
  Application->OnIdle = nullptr;
  Application->DestroyComponents();
  GdiplusShutdown(gdiplusToken);
  return code;
}
