// A project file that is no file to read, met by the real reader in the opening of a project: the
// stops file as a pipe, as a link to /dev/zero and as a sparse file over the read bound. Each is
// refused at once: the stops reader's box names the reason, the opening stops there, nothing of it
// is read, and neither the pipe nor the device is ever opened. The plan reader's box names the
// reason too. A pipe as the project settings file or as the system file is no missing file: the
// program says so, goes on with the defaults, and neither that opening nor a later save puts a file
// in its place.

#include "Sonderdateien.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/SystemDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/LogBuchForm.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace KALVATRON_DATEI {

TEST(ProjektSonderdateien, HaltestellenDateiDieKeineDateiIstWirdAbgewiesen) {
  struct TFall {
    const char *Name;
    const char *Grund;
    bool NieGeoeffnet; // refused before any open (a pipe, a device)
    std::function<bool(const QString &, std::unique_ptr<TRohrMitWaechter> &)> Anlegen;
  };
  const TFall Faelle[] = {
      {"a pipe", "eine Pipe", true,
       [](const QString &p, std::unique_ptr<TRohrMitWaechter> &r) {
         r = std::make_unique<TRohrMitWaechter>(p);
         return r->Angelegt;
       }},
      {"a link to /dev/zero", "ein Zeichengerät", true, [](const QString &p, auto &) { return NullGeraetVerlinken(p); }},
      {"a sparse file over the bound", "größer als 64 MiB", false,
       [](const QString &p, auto &) { return DuenneDateiAnlegen(p, DateiLesenMaxBytes + 1, "Reserve\r\n"); }},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TTestProgramm p({"Kalvatron"}, false);
    p.Dialoge.AllesBeantworten(mrOk);
    p.Start();
    const QString hs2 = p.Pfad("Projekte/Default/Default.hs2");
    QFile::remove(hs2);
    std::unique_ptr<TRohrMitWaechter> rohr;
    ASSERT_TRUE(f.Anlegen(hs2, rohr));
    TOeffnungsZaehler zaehler(hs2);
    ASSERT_TRUE(zaehler.Bereit);
    const qsizetype boxen = p.Dialoge.Gezeigt().size();

    InfoForm->ProjektNichtVerbindenSpeedBtnClick();

    const QStringList texte = p.Dialoge.GezeigteTexte().mid(boxen);
    ASSERT_EQ(texte.size(), 1) << texte.join('|').toStdString();
    EXPECT_TRUE(texte[0].startsWith(QString::fromUtf8("Haltestellen können nicht geladen werden."))) << texte[0].toStdString();
    EXPECT_TRUE(texte[0].contains(QString::fromUtf8(f.Grund))) << texte[0].toStdString();
    EXPECT_FALSE(ProjektAktiv);
    EXPECT_FALSE(InfoForm->OeffnenLaeuft());
    if (f.NieGeoeffnet) {
      EXPECT_EQ(zaehler.Oeffnungen(), 0) << "opened before it was refused";
    }
  }
}

TEST(ProjektSonderdateien, DerGleisplanLeserNenntDenGrund) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  const QString da2 = p.Pfad("Projekte/Default/Default.da2");
  QFile::remove(da2);
  TRohrMitWaechter rohr(da2);
  ASSERT_TRUE(rohr.Angelegt);
  TOeffnungsZaehler zaehler(da2);
  ASSERT_TRUE(zaehler.Bereit);
  const qsizetype boxen = p.Dialoge.Gezeigt().size();

  InfoForm->ProjektNichtVerbindenSpeedBtnClick();

  const QStringList texte = p.Dialoge.GezeigteTexte().mid(boxen);
  const QString *box = nullptr;
  for (const QString &t : texte)
    if (t.startsWith(QString::fromUtf8("Gleisplan kann nicht geladen werden."))) box = &t;
  ASSERT_NE(box, nullptr) << texte.join('|').toStdString();
  EXPECT_TRUE(box->contains(QString::fromUtf8("keine gewöhnliche Datei, sondern eine Pipe"))) << box->toStdString();
  EXPECT_EQ(zaehler.Oeffnungen(), 0) << "opened before it was refused";
}

// A pipe at the place of a settings file is left there: the program says why it does not read it,
// takes the defaults and never renames a file over it.
TEST(ProjektSonderdateien, EinstellungsdateiDieKeineDateiIstBleibtStehen) {
  {
    SCOPED_TRACE("the project settings file");
    TTestProgramm p({"Kalvatron"}, false);
    p.Dialoge.AllesBeantworten(mrOk);
    p.Start();
    const QString pro = p.Pfad("Projekte/Default/Default.pro");
    ASSERT_TRUE(QFile::remove(pro));
    TRohrMitWaechter rohr(pro);
    ASSERT_TRUE(rohr.Angelegt);
    TOeffnungsZaehler zaehler(pro);
    ASSERT_TRUE(zaehler.Bereit);
    const qsizetype boxen = p.Dialoge.Gezeigt().size();

    InfoForm->ProjektNichtVerbindenSpeedBtnClick();

    const QStringList texte = p.Dialoge.GezeigteTexte().mid(boxen);
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_TRUE(texte[0].startsWith(QString::fromUtf8("ProjektDatei "))) << texte[0].toStdString();
    EXPECT_TRUE(texte[0].contains(QString::fromUtf8("keine gewöhnliche Datei, sondern eine Pipe"))) << texte[0].toStdString();
    EXPECT_TRUE(texte[0].contains(QString::fromUtf8("Vorgaben"))) << texte[0].toStdString();
    EXPECT_TRUE(ProjektAktiv) << "the opening goes on with the defaults";
    // The opening writes the settings back: refused, in the log book once, with the file's name
    // (the writer adds no line of its own to it).
    int abgewiesen = 0;
    for (const QString &z : LogBuchForm->Zeilen())
      abgewiesen += z.contains(QStringLiteral("Datei ") + pro + QString::fromUtf8(" nicht geschrieben: ")) &&
                    z.contains(QString::fromUtf8("eine Pipe"));
    EXPECT_EQ(abgewiesen, 1) << LogBuchForm->Zeilen().join('|').toStdString();
    EXPECT_TRUE(LogBuchForm->Zeilen().filter(QString::fromUtf8("konnte nicht geschrieben werden")).isEmpty())
        << LogBuchForm->Zeilen().join('|').toStdString();
    EXPECT_FALSE(QFileInfo(pro).isFile()) << "a file was put in the place of the pipe";
    EXPECT_EQ(zaehler.Oeffnungen(), 0) << "the pipe was opened";
  }
  {
    SCOPED_TRACE("the system file");
    TTestProgramm p({"Kalvatron"}, false);
    p.Dialoge.AllesBeantworten(mrOk);
    const QString dat = p.Pfad("Data/Kalvatron20Parameter.dat");
    QFile::remove(dat);
    TRohrMitWaechter rohr(dat);
    ASSERT_TRUE(rohr.Angelegt);
    TOeffnungsZaehler zaehler(dat);
    ASSERT_TRUE(zaehler.Bereit);

    p.Start();

    const QStringList texte = p.Dialoge.GezeigteTexte();
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_TRUE(texte[0].startsWith(QString::fromUtf8("SystemDatei "))) << texte.join('|').toStdString();
    EXPECT_TRUE(texte[0].contains(QString::fromUtf8("keine gewöhnliche Datei, sondern eine Pipe"))) << texte[0].toStdString();
    EXPECT_EQ(ProjektName, QStringLiteral("Default"));
    // A later save is refused with its log-book line.
    const int zeilen = LogBuchForm->Zeilenanzahl();
    EXPECT_FALSE(SystemDateiSchreiben(QStringLiteral("Default")));
    ASSERT_GT(LogBuchForm->Zeilenanzahl(), zeilen);
    EXPECT_TRUE(LogBuchForm->Zeilen().last().contains(QString::fromUtf8("eine Pipe"))) << LogBuchForm->Zeilen().last().toStdString();
    EXPECT_FALSE(QFileInfo(dat).isFile()) << "a file was put in the place of the pipe";
    EXPECT_EQ(zaehler.Oeffnungen(), 0) << "the pipe was opened";
  }
}

// A project folder with many other entries, its files in other spellings and two missing: the
// folder is listed once for each state the opening leaves it in, however many names it looks up.
TEST(ProjektSonderdateien, EinGrosserProjektordnerWirdNichtFuerJedenNamenGelistet) {
  // The files of an opened project, taken from a first run.
  QTemporaryDir vorlage;
  ASSERT_TRUE(vorlage.isValid());
  {
    TTestProgramm p({"Kalvatron"}, false);
    p.Dialoge.AllesBeantworten(mrOk);
    p.Start();
    InfoForm->ProjektNichtVerbindenSpeedBtnClick();
    ASSERT_TRUE(ProjektAktiv);
    for (const QString &d : QDir(p.Pfad("Projekte/Default")).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(p.Pfad("Projekte/Default/") + d, vorlage.filePath(d)));
  }
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  const QString ordner = p.Pfad("Projekte/Default");
  // The files written in other spellings, as a copy from another system may have them; two
  // missing.
  for (const QString &d : QDir(vorlage.path()).entryList(QDir::Files)) {
    QFile::remove(ordner + "/" + d);
    if (d == "Default.Car" || d == "Default.Ab3") continue;
    ASSERT_TRUE(QFile::copy(vorlage.filePath(d), ordner + "/" + d.toLower()));
  }
  for (int i = 0; i < 3000; ++i) {
    QFile f(ordner + QStringLiteral("/Fremd%1.txt").arg(i));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  timespec t[2];
  ::clock_gettime(CLOCK_REALTIME, &t[0]);
  t[0].tv_sec -= 3600;
  t[1] = t[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ordner).constData(), t, 0), 0);
  const quint64 n = OrdnerListungen();
  const quint64 a = PfadAufloesungen();

  InfoForm->ProjektNichtVerbindenSpeedBtnClick();

  EXPECT_TRUE(ProjektAktiv);
  EXPECT_TRUE(QFileInfo(ordner + "/Default.Car").isFile());
  EXPECT_TRUE(QFileInfo(ordner + "/Default.Ab3").isFile());
  EXPECT_GE(PfadAufloesungen() - a, 10u) << "the opening looks up many names";
  // Once before the opening changes the folder, and once after each file it makes there.
  EXPECT_LE(OrdnerListungen() - n, 1u + 2u);
}

}  // namespace KALVATRON_DATEI
