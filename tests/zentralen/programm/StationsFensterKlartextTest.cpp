// The station windows after a log-on with names that look like markup: every label, button, list
// cell, menu entry and tool tip of the window shows them as the station sent them. Each
// locomotive and accessory row is clicked once, so that the names reach the panels that show one
// row at a time.

#include "FakeCs2.h"
#include "FakeEcos.h"
#include "KlartextPruefung.h"
#include "TestProgramm.h"
#include "plattform/Pfade.h"
#include "zentralen/ecos/ProtokolCS1Form.h"
#include "zentralen/cs2/ProtokolCS2Form.h"
#include "zentralen/ecos/ProtokolEC1Form.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {

std::string Text(const QStringList &L) { return L.join(QStringLiteral(" | ")).toStdString(); }

// Adds the findings of one walk to those before.
void Sammeln(TKlartextBefund &Alle, const TKlartextBefund &B) {
  for (const QString &M : B.Markup)
    if (!Alle.Markup.contains(M)) Alle.Markup << M;
  for (auto I = B.Gesehen.cbegin(); I != B.Gesehen.cend(); ++I) Alle.Gesehen[I.key()] += I.value();
}

} // namespace

TEST(StationsFensterKlartext, EcosFensterZeigenFremdeNamenAlsText) {
  const QString LokA = QStringLiteral("<img src=x> Lok"); // under 18 characters: the panel shows it whole
  const QString LokB = QStringLiteral("<b>V 200</b>");
  const QString Artikel = QStringLiteral("<i>Weiche</i>");
  const QString Station = QStringLiteral("<u>ECoS</u>");
  const QString Version = QStringLiteral("<b>4.2</b>");
  // Where each name must be seen, so that the walk is known to have met it.
  const QList<QPair<QString, QString>> Orte = {{LokA, "ZugLabel"}, {LokB, "ZugLabel"}, {LokA, "LoksVST"},
                                               {Artikel, "MagnetArtNameLabel"}, {Artikel, "MagnetArtVST"},
                                               {Station, "CentraleLabel"}, {Version, "ApplicationLabel"}};
  const struct {
    const char *Was;
    std::function<TEcosFenster *()> Neu;
  } Fenster[] = {
      {"Central Station 1", [] { return new TProtokolCS1Form; }},
      {"ECoS 1", [] { return new TProtokolEC1Form; }},
      {"ECoS 2", [] { return new TProtokolEC2Form; }},
  };
  for (const auto &F : Fenster) {
    SCOPED_TRACE(F.Was);
    TTestProgramm P({"Kalvatron"}, false);
    TFakeEcos Fake;
    ASSERT_TRUE(Fake.Starten());
    Fake.Loks = {{"1000", 3, LokA, "DCC28"}, {"1001", 20, LokB, "MM14"}};
    Fake.Magnetartikel = {{"20000", "5", Artikel, false}};
    Fake.Module = {{100, 16}};
    Fake.StationsName = Station;
    Fake.ApplicationVersion = Version;
    std::unique_ptr<TEcosFenster> W(F.Neu());
    W->Station.IpSetzen(QStringLiteral("127.0.0.1"));
    W->Station.PortSetzen(Fake.Port());
    W->Station.LoksImmerEinlesenSetzen(true);
    W->Station.MagnetArtImmerEinlesenSetzen(true);
    NachrichtAnAlle(WM_VERBINDEN, W->Nummer(), 0);
    ASSERT_TRUE(BisMitStation(&Fake, [&] {
      return W->Station.Anmeldeschritt() == 11 && !W->Station.RegistrierenTimerAktiv();
    })) << W->InfoMemo->toPlainText().toStdString();
    ASSERT_EQ(W->Station.LokListe().size(), 2);
    ASSERT_EQ(W->Station.MagnetArtListe().size(), 1);
    W->show();

    TKlartextBefund Alle = KlartextPruefen(W.get(), {LokA, LokB, Artikel, Station, Version});
    const QAbstractItemModel *Loks = W->LoksVST->model();
    for (int r = 0; r < Loks->rowCount(); ++r) {
      W->LoksVST->setCurrentIndex(Loks->index(r, 0));
      W->LoksVSTClick();
      W->grab();
      Sammeln(Alle, KlartextPruefen(W.get(), {LokA, LokB, Artikel, Station, Version}));
    }
    const QAbstractItemModel *Artikelliste = W->MagnetArtVST->model();
    for (int r = 0; r < Artikelliste->rowCount(); ++r) {
      W->MagnetArtVSTClick(Artikelliste->index(r, 0));
      W->grab();
      Sammeln(Alle, KlartextPruefen(W.get(), {LokA, LokB, Artikel, Station, Version}));
    }
    EXPECT_EQ(Text(Alle.Markup), "");
    for (const auto &[Name, OrtName] : Orte) {
      const auto Ort = OrtName; // a lambda may not capture a structured binding before C++20's clang 16
      const QStringList Wo = Alle.Gesehen.value(Name);
      EXPECT_TRUE(std::any_of(Wo.begin(), Wo.end(), [&](const QString &O) { return O.startsWith(Ort); }))
          << Name.toStdString() << " not seen in " << Ort.toStdString() << ", only in " << Text(Wo);
    }
    NachrichtAnAlle(WM_TRENNEN, W->Nummer(), 0);
    BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
  }
}

// The Central Station 2 shows names only from its configuration files: the locomotive file with
// such names, downloaded, and its window walked.
TEST(StationsFensterKlartext, Cs2FensterZeigtDieGeladenenNamenAlsText) {
  TTestProgramm P({"Kalvatron"}, false);
  const QString LokA = QStringLiteral("<img src=x> Lok");
  const QString LokB = QStringLiteral("<b>V 200</b>");
  TFakeCs2 Fake;
  ASSERT_TRUE(Fake.Http.Starten());
  Fake.Http.Dateien[QStringLiteral("lokomotive.cs2")] =
      "[lokomotive]\nlokomotive\n .name=" + LokA.toUtf8() + "\n .uid=0x4001\nlokomotive\n .name=" + LokB.toUtf8() +
      "\n .uid=0x4002\n";
  ASSERT_TRUE(QDir().mkpath(P.Pfad("Projekte/Anlage")));
  TProtokolCS2Form W;
  W.Station.CS2Ip = QStringLiteral("127.0.0.1");
  W.CS2HttpPort = Fake.Http.Port();
  W.Station.CS2ProjektName = QStringLiteral("Anlage");
  bool Fertig = false;
  QObject::connect(&W, &TProtokolCS2Form::DatenVonCS2Geladen, [&](const QString &, int) { Fertig = true; });
  W.LoksLadenSpeedBn->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Fertig; }, 5000));
  // The stored file is shown by the list memo, which draws its lines as plain text; a worker reads
  // it, so the names arrive a moment later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return W.LokLadenMemo->toPlainText().contains(LokB); }, 5000));
  EXPECT_TRUE(W.LokLadenMemo->toPlainText().contains(LokA));
  W.show();
  W.grab();
  const TKlartextBefund B = KlartextPruefen(&W, {LokA, LokB});
  EXPECT_EQ(Text(B.Markup), "");
}

}  // namespace KALVATRON_DATEI
