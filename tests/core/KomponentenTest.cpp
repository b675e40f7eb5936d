#include "core/Komponenten.h"

#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {
QWidget *Kind(QWidget *Eltern, const QString &Name) {
  auto *w = new QLabel(Eltern);
  w->setObjectName(Name);
  return w;
}
} // namespace

// The list keeps creation order whatever raise() does to children(), takes a component once,
// and lets go of one that is destroyed or taken out.
TEST(Komponenten, ReihenfolgeDerErstellungUndAbgang) {
  QWidget Fenster;
  TKomponentenListe Liste(&Fenster);
  EXPECT_EQ(Liste.Besitzer(), &Fenster);
  QWidget *a = Kind(&Fenster, "A"), *b = Kind(&Fenster, "B"), *c = Kind(&Fenster, "C");
  for (QWidget *w : {a, b, c, a}) Liste.Hinzufuegen(w);
  Liste.Hinzufuegen(nullptr);
  a->raise(); // children() is now B, C, A
  EXPECT_EQ(Liste.Komponenten(), (QList<QObject *>{a, b, c}));

  delete b;
  EXPECT_EQ(Liste.Komponenten(), (QList<QObject *>{a, c}));
  Liste.Entfernen(a);
  EXPECT_EQ(Liste.Komponenten(), (QList<QObject *>{c}));
  Liste.Hinzufuegen(a);
  EXPECT_EQ(Liste.Komponenten(), (QList<QObject *>{c, a}));
  // A component taken out and destroyed later leaves nothing behind.
  Liste.Entfernen(c);
  delete c;
  EXPECT_EQ(Liste.Komponenten(), (QList<QObject *>{a}));
}

// By name: the components case-insensitively; a control also as the menu bar or any child object
// of the owner (the components first); the client area below the menu bar.
TEST(Komponenten, SucheNachNamenUndMenueLeiste) {
  QWidget Fenster;
  TKomponentenListe Liste(&Fenster);
  EXPECT_EQ(Liste.ClientOben(), 0);
  auto *Menue = new QMenuBar(&Fenster);
  Menue->setObjectName("MainMenu1");
  Menue->setNativeMenuBar(false);
  Menue->setFixedHeight(23);
  Liste.MenueLeisteSetzen(Menue);
  EXPECT_EQ(Liste.ClientOben(), 23);

  QWidget *Element = Kind(&Fenster, "Weiche1");
  QWidget *Panel = Kind(&Fenster, "LokBtnPanel");
  QWidget *Innen = Kind(Panel, "SchalterMagnetArtListBox");
  QWidget *Doppelt = Kind(&Fenster, "Weiche1"); // a child of the same name, not a component
  Liste.Hinzufuegen(Element);

  struct Fall { const char *Name; QObject *Komponente, *Steuerelement; };
  const Fall Faelle[] = {
      {"Weiche1", Element, Element},
      {"WEICHE1", Element, Element},
      {"MainMenu1", nullptr, Menue},
      {"LokBtnPanel", nullptr, Panel},
      {"SchalterMagnetArtListBox", nullptr, Innen},
      {"Fehlt", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Fall &f : Faelle) {
    EXPECT_EQ(Liste.FindComponent(f.Name), f.Komponente) << f.Name;
    EXPECT_EQ(Liste.Steuerelement(f.Name), f.Steuerelement) << f.Name;
  }
  Liste.Entfernen(Element);
  delete Element;
  EXPECT_EQ(Liste.Steuerelement("Weiche1"), Doppelt);
}

// Several names in one walk give what Steuerelement gives for each: the first component of a
// spelling, then the menu bar and the other children, also for names repeated or in another case.
TEST(Komponenten, MehrereNamenWieEinzeln) {
  QWidget Fenster;
  TKomponentenListe Liste(&Fenster);
  auto *Menue = new QMenuBar(&Fenster);
  Menue->setObjectName("MainMenu1");
  Liste.MenueLeisteSetzen(Menue);
  QWidget *Kein = Kind(&Fenster, "SpeedBtnPanel"); // a child before the component of its name
  QWidget *Erst = Kind(&Fenster, "speedbtnpanel");
  QWidget *Dann = Kind(&Fenster, "SpeedBtnPanel");
  QWidget *Panel = Kind(&Fenster, "LokBtnPanel");
  Kind(Panel, "Innen");
  QWidget *Lang = Kind(&Fenster, "SpeedBtnPanel2");
  for (QWidget *w : {Lang, Erst, Dann}) Liste.Hinzufuegen(w);
  ASSERT_NE(Kein, nullptr);

  const QStringList namen = {"SpeedBtnPanel", "SPEEDBTNPANEL2", "MainMenu1", "mainmenu1", "LokBtnPanel",
                             "Innen", "Fehlt", "", "speedBTNpanel"};
  const QList<QObject *> mehrere = Liste.Steuerelemente(namen);
  ASSERT_EQ(mehrere.size(), namen.size());
  for (qsizetype i = 0; i < namen.size(); ++i)
    EXPECT_EQ(mehrere[i], Liste.Steuerelement(namen[i])) << namen[i].toStdString();
  EXPECT_EQ(mehrere[0], Erst);
  EXPECT_EQ(mehrere[1], Lang);
  EXPECT_EQ(mehrere[2], Menue);
  EXPECT_EQ(mehrere[3], nullptr); // the menu bar only by its exact name
  EXPECT_EQ(Liste.Steuerelemente({}), QList<QObject *>());
}

// Whether a name is taken follows every way a component's name or membership changes: a rename,
// two of one name, a component destroyed or taken out (alone or with others), a name given to an
// object that is no component. The name is compared exactly, as new element names are made.
TEST(Komponenten, VergebeneNamenFolgenUmbenennenUndAbgang) {
  QWidget Fenster;
  TKomponentenListe Liste(&Fenster);
  QWidget *a = Kind(&Fenster, "A"), *b = Kind(&Fenster, "B"), *c = Kind(&Fenster, "B"), *d = Kind(&Fenster, "");
  QWidget *fremd = Kind(&Fenster, "Fremd");
  for (QWidget *w : {a, b, c, d}) Liste.Hinzufuegen(w);
  const auto Vergeben = [&] {
    QStringList l;
    for (const char *n : {"A", "a", "B", "C", "D", "Fremd", ""})
      if (Liste.NameVergeben(QString::fromLatin1(n))) l << QString::fromLatin1(n);
    return l;
  };
  struct Schritt {
    const char *Was;
    std::function<void()> Tun;
    QStringList Danach;
  };
  const Schritt Schritte[] = {
      {"added", [] {}, {"A", "B", ""}},
      {"B renamed C, the other B stays", [&] { b->setObjectName("C"); }, {"A", "B", "C", ""}},
      {"the other B destroyed", [&] { delete c; }, {"A", "C", ""}},
      {"the nameless one named D", [&] { d->setObjectName("D"); }, {"A", "C", "D"}},
      {"a non-component renamed A", [&] { fremd->setObjectName("A"); }, {"A", "C", "D"}},
      {"A taken out, then renamed", [&] { Liste.Entfernen(a); a->setObjectName("C"); }, {"C", "D"}},
      {"C and D taken out together", [&] { Liste.Entfernen(QSet<QObject *>{b, d}); }, {}},
      {"D renamed after leaving", [&] { d->setObjectName("A"); }, {}},
      {"D added again", [&] { Liste.Hinzufuegen(d); }, {"A"}},
  };
  for (const Schritt &s : Schritte) {
    s.Tun();
    EXPECT_EQ(Vergeben(), s.Danach) << s.Was;
  }
}

}  // namespace KALVATRON_DATEI
