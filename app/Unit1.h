#pragma once
// The demo's main form: a tool bar with the two commands, an image panel on the right and a
// splitter between them.
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "zoContainerPanel.h"
#include "zoGPResizeLine.h"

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
  TzoGPResizeLine* ResizeLine() const { return FResizeLine; }

 private:
  TzoContainerPanel* FBackCtrl = nullptr;
  TzoGPResizeLine* FResizeLine = nullptr;
};

extern TForm1* Form1;
