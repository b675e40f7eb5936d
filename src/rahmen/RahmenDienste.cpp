#include "rahmen/RahmenDienste.h"

#include "rahmen/DebugForm.h"
#include "rahmen/LogBuchForm.h"
#include "rahmen/SystemForm.h"

#include <QPlainTextEdit>

namespace {
TRahmenLogBuchDienst GLogBuch;
TRahmenHaltestellenDienst GHaltestellen;
} // namespace

void TRahmenLogBuchDienst::Zeile(const QString &Text, quint32 Stil) {
  if (LogBuchForm) LogBuchForm->Eintrag(Text, Stil);
}

void TRahmenLogBuchDienst::DebugZeile(const QString &Text) {
  if (DebugForm) DebugForm->DebugMemo->appendPlainText(Text);
}

void TRahmenLogBuchDienst::Zeigen() {
  if (LogBuchForm) LogBuchForm->show();
}

void TRahmenLogBuchDienst::FensterPosSetzen(const QString &Pos) {
  if (LogBuchForm) LogBuchForm->FensterPosSetzen(Pos);
}

void TRahmenHaltestellenDienst::MagnetArtikelListeFullen() {
  if (SystemForm) SystemForm->MagnetArtikelListeFullen();
}

void RahmenDiensteInstallieren() {
  LogBuchDienstSetzen(&GLogBuch);
  HaltestellenDienstSetzen(&GHaltestellen);
}

void RahmenDiensteEntfernen() {
  HaltestellenDienstSetzen(nullptr);
  LogBuchDienstSetzen(nullptr);
}
