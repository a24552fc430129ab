#pragma once
// The demo's main form: a tool bar with the two commands, an image panel on the right and a
// splitter between them.
#include <zo/vcl/ExtCtrls.h>
#include <zo/vcl/Forms.h>
#include <zo/vcl/StdCtrls.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>

namespace zo::demo {

class TForm1 : public TForm {
  // Published: the layout's components, and the handlers it binds by name.
 public:
  TPanel* Panel1 = nullptr;
  TButton* Button1 = nullptr;
  TPanel* Panel2 = nullptr;
  TSplitter* Splitter1 = nullptr;
  TImage* Image1 = nullptr;
  TButton* Button2 = nullptr;
  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  // Builds the stored layout; OnCreate runs once construction has finished.
  explicit TForm1(TComponent* AOwner);

  TzoContainerPanel* BackCtrl() const { return FBackCtrl; }
  /// The line "生成" placed last, or nullptr once it is gone.
  TzoGPResizeLine* ResizeLine() const { return FResizeLine.Get(); }

 private:
  TzoContainerPanel* FBackCtrl = nullptr;
  TWeakRef<TzoGPResizeLine> FResizeLine{nullptr};
};

extern TForm1* Form1;

}  // namespace zo::demo
