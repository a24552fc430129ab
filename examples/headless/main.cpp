// A headless program: a surface with three lines; two of them are selected, aligned on their
// left edges and zoomed to 200 %, and the selection is written as a PNG.
// Usage: headless_scene [OUTPUT.png]
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <zo/Version.h>
#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/gdiplus/ImageFile.h>
#include <zo/vcl/Forms.h>

int main(int argc, char** argv) {
  const std::string output = argc > 1 ? argv[1] : "selection.png";
  int code = 0;
  try {
    //! [headless host]
    zo::Application->SetWindowSystem(std::make_unique<zo::backend::HeadlessWindowSystem>());
    auto* form = new zo::TForm(zo::Application);  // the application destroys it
    form->SetClientSize(640, 480);
    auto* surface = new zo::TzoContainerPanel(form);
    surface->SetParent(form);
    surface->SetAlign(zo::alClient);
    form->Show();
    //! [headless host]

    //! [place elements]
    zo::TzoGPResizeLine* lines[3];
    for (int i = 0; i < 3; ++i) {
      auto* line = new zo::TzoGPResizeLine(form);  // owned by the form, listed by the surface
      line->SetParent(surface);                    // registers it as the only selected element
      line->SetBounds(60 + 70 * i, 40 + 90 * i, 160, 60);
      line->SetPenWidth(6.0f);
      line->SetPenColor(0xFF1F6FB4);               // ARGB
      line->SetEndArrow(true);
      lines[i] = line;
    }
    zo::Application->ProcessMessages();            // handles what placing posted, then paints
    //! [place elements]

    //! [commands]
    lines[0]->SetSelected(true);                   // the last placed line is selected already
    surface->AlignSelectedCtrls(zo::alLeft);
    surface->SetZoomValue(200);
    zo::Application->ProcessMessages();
    //! [commands]

    //! [export]
    std::unique_ptr<zo::TGPBitmap> image = surface->OwnedGPBitmapFromSelectedCtrls();
    zo::SaveImageToFile(*image, output);           // PNG or BMP by the extension; throws on failure
    //! [export]
    std::printf("zo %s: wrote %s (%u x %u), lines at left %d, %d, %d\n", zo::Version, output.c_str(),
                image->GetWidth(), image->GetHeight(), lines[0]->Left(), lines[1]->Left(), lines[2]->Left());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "headless_scene: %s\n", e.what());
    code = 1;
  }
  zo::Application->DestroyComponents();
  return code;
}
