// A control's handler run through Sicher: what it throws becomes one error box with the right
// text, and nothing leaves the handler.

#include "plattform/Sicher.h"

#include "DialogSkript.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace KALVATRON_DATEI {

namespace {

// A type with no standard exception base, so Sicher can only reach it through a catch-all; its
// expected box text, "Unbekannter Fehler", is the same as for a thrown int.
struct TFremderFehler {}; // not derived from std::exception

TEST(Sicher, JederFehlerWirdEineFehlerbox) {
  struct TFall {
    const char *Name;
    std::function<void()> Wirft;
    // Compared exactly with the shown box's text, so umlauts and quotes must come through
    // unchanged.
    QString Box; // the box's text; null: no box
  };
  const TFall Faelle[] = {
      {"kein Fehler", [] {}, QString()},
      {"std::exception mit Umlauten",
       [] { throw std::runtime_error("Datei \"Züge.dat\" ist beschädigt"); },
       QString::fromUtf8("Datei \"Züge.dat\" ist beschädigt")},
      {"Umwandlungsfehler", [] { StrToInt(QStringLiteral("12x")); },
       QString::fromUtf8("'12x' ist kein gültiger Integerwert")},
      {"Umwandlungsfehler mit eigenem Text", [] { throw EConvertError(QString::fromUtf8("Zeile 3: 'ä' passt nicht")); },
       QString::fromUtf8("Zeile 3: 'ä' passt nicht")},
      {"fremder Fehler", [] { throw TFremderFehler{}; }, QStringLiteral("Unbekannter Fehler")},
      {"int", [] { throw 42; }, QStringLiteral("Unbekannter Fehler")},
  };
  for (const TFall &f : Faelle) {
    // A fresh script for each case, so Gezeigt holds only the requests from this case; every box
    // is answered with mrOk, so an error box does not wait for a user.
    TDialogSkript Skript;
    Skript.AllesBeantworten(mrOk);
    bool Begonnen = false;
    bool ZuEnde = false;
    EXPECT_NO_THROW(Sicher([&] {
      Begonnen = true;
      f.Wirft();
      ZuEnde = true;
    })) << f.Name;
    EXPECT_TRUE(Begonnen) << f.Name;
    // ZuEnde is set only when nothing was thrown, so it must be true exactly in the case that
    // expects no box.
    EXPECT_EQ(ZuEnde, f.Box.isNull()) << f.Name;
    if (f.Box.isNull()) {
      EXPECT_TRUE(Skript.Gezeigt().isEmpty()) << f.Name;
      continue;
    }
    // Exactly one request: a failing handler gives a single box, never a second one.
    ASSERT_EQ(Skript.Gezeigt().size(), 1) << f.Name;
    const TDialogAnfrage &Box = Skript.Gezeigt().first();
    EXPECT_EQ(int(Box.Typ), int(TDialogTyp::Meldung)) << f.Name;
    EXPECT_EQ(Box.MsgTyp, mtError) << f.Name;
    // Only the OK button: an error box from Sicher offers no choice.
    EXPECT_EQ(Box.Knoepfe, int(mbOK)) << f.Name;
    EXPECT_EQ(Box.Text, f.Box) << f.Name;
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
