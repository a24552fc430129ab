#include "Unit1.h"

#include <memory>

namespace zo::demo {

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetBounds(449, 221, 652, 413);  // the client area; the frame lies outside it
  SetBorderIcons({biSystemMenu});
  SetCaption("Form1");
  SetColor(clBtnFace);
  SetDoubleBuffered(true);
  Font().SetCharset(SHIFTJIS_CHARSET);
  Font().SetColor(clWindowText);
  Font().SetHeight(-12);
  Font().SetName("ＭＳ Ｐゴシック");
  Font().SetStyle({});
  SetOldCreateOrder(false);
  SetPosition(poMainFormCenter);
  SetScaled(false);
  SetPixelsPerInch(96);
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };

  // Alignment re-lays out on every change, so each control first gets its stored bounds with
  // no alignment; the alignments follow once all exist, and the stored positions then decide
  // the order, as when a stored form finishes loading.
  Splitter1 = new TSplitter(this);
  Splitter1->SetAlign(alNone);
  Splitter1->SetParent(this);
  Splitter1->SetBounds(453, 31, 5, 382);

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetBounds(0, 0, 652, 31);
  Panel1->SetCaption("Panel1");
  Panel1->SetTabOrder(0);

  Button1 = new TButton(this);
  Button1->SetParent(Panel1);
  Button1->SetBounds(8, 3, 75, 25);
  Button1->SetCaption("生成");
  Button1->SetTabOrder(0);
  Button1->SetOnClick([this](TObject* Sender) { Button1Click(Sender); });

  Button2 = new TButton(this);
  Button2->SetParent(Panel1);
  Button2->SetBounds(85, 3, 80, 25);
  Button2->SetCaption("GetHBITMAP");
  Button2->SetTabOrder(1);
  Button2->SetOnClick([this](TObject* Sender) { Button2Click(Sender); });

  Panel2 = new TPanel(this);
  Panel2->SetParent(this);
  Panel2->SetBounds(458, 31, 194, 382);
  Panel2->SetCaption("Panel2");
  Panel2->SetColor(14347768);
  Panel2->SetParentBackground(false);
  Panel2->SetTabOrder(1);

  Image1 = new TImage(this);
  Image1->SetParent(Panel2);
  Image1->SetBounds(10, 5, 171, 255);

  Panel1->SetAlign(alTop);
  Panel2->SetAlign(alRight);
  Splitter1->SetAlign(alRight);
}

void TForm1::FormCreate(TObject* Sender) {
  Panel1->SetCaption("");
  Panel2->SetCaption("");
  FBackCtrl = new TzoContainerPanel(this);
  FBackCtrl->SetParent(this);
  FBackCtrl->SetAlign(alClient);
}

// "生成": a new green line with an arrowhead at its start, alone on the surface.
void TForm1::Button1Click(TObject* Sender) {
  Image1->Picture().Assign(nullptr);
  FBackCtrl->DeleteAllCtrls();
  auto* placed = new TzoGPResizeLine(this);
  FResizeLine = TWeakRef<TzoGPResizeLine>(placed);
  placed->SetParent(FBackCtrl);  // registers the line: its restacking runs the message loop
  // which may have handled input that deleted it.
  TzoGPResizeLine* line = FResizeLine.Get();
  if (!line) return;
  line->SetInverseDisp(true);
  line->SetPenWidth(10.0f);
  line->SetPenColor(0xFF008000);
  line->SetStartArrow(true);
}

// "GetHBITMAP": the first element's picture, exactly as large as the pixels it colours.
void TForm1::Button2Click(TObject* Sender) {
  if (FBackCtrl->CtrlList()->Count() == 0) return;
  auto* line = dynamic_cast<TzoGPResizeLine*>(FBackCtrl->CtrlList()->Items(0));
  if (!line) return;  // only lines are ever placed here
  Image1->Picture().Assign(nullptr);
  const Integer height = line->ExtendHeight();
  const Integer width = line->ExtendWidth();
  auto image = std::make_unique<TGPBitmap>(width, height, PixelFormat32bppARGB);
  line->DrawRoutine(nullptr, image.get(), 0, 0);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetAlphaFormat(afDefined);
  HBITMAP handle = nullptr;
  image->GetHBITMAP(0, handle);
  bitmap->SetHandle(handle);
  Image1->Picture().Bitmap().Assign(bitmap.get());
}

}  // namespace zo::demo
