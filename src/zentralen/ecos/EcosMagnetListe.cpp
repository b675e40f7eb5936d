#include "zentralen/ecos/EcosMagnetListe.h"

#include "plattform/BaumStrom.h"
#include "zentralen/ecos/EcosFelder.h"

QByteArray MagnetArtListeSchreiben(const QList<TEcosMagRecord> &Liste) {
  QList<TBaumKnoten> Wurzeln;
  Wurzeln.reserve(Liste.size());
  for (const TEcosMagRecord &M : Liste) {
    TDatenSchreiber S;
    S.Text8(M.ID);
    S.I32(M.Adresse);
    S.Text8(M.Name);
    S.I32(M.Reserve1);
    S.I32(M.Reserve2);
    S.Text8(M.Protokoll);
    TBaumKnoten K;
    K.Daten = S.Daten();
    Wurzeln.append(K);
  }
  return BaumStromSchreiben(BaumMagnetArtikel, MagnetArtDateiFormat, Wurzeln);
}

bool MagnetArtListeLesen(const QByteArray &Bytes, QList<TEcosMagRecord> &Liste, QString *Fehler) {
  quint16 Format = 0;
  QList<TBaumKnoten> Wurzeln;
  if (!BaumStromLesen(Bytes, BaumMagnetArtikel, Format, Wurzeln, Fehler)) return false;
  if (Format != MagnetArtDateiFormat) {
    if (Fehler) *Fehler = QStringLiteral("unbekanntes Format %1").arg(Format);
    return false;
  }
  QList<TEcosMagRecord> Neu;
  Neu.reserve(Wurzeln.size());
  for (const TBaumKnoten &K : Wurzeln) {
    TDatenLeser L(K.Daten);
    TEcosMagRecord M;
    M.ID = L.Text8();
    M.Adresse = L.I32();
    M.Name = L.Text8();
    M.Reserve1 = L.I32();
    M.Reserve2 = L.I32();
    M.Protokoll = L.Text8();
    M.AufGleisplan = false;
    if (!L.Ok()) {
      if (Fehler) *Fehler = QStringLiteral("Eintrag %1 unvollständig").arg(Neu.size() + 1);
      return false;
    }
    Neu.append(M);
  }
  Liste = Neu;
  return true;
}

QList<TEcosMagRecord> MagnetArtBeispielListe() {
  QList<TEcosMagRecord> L;
  const struct {
    const char *ID;
    int Adresse;
    const char *Name;
  } Beispiele[] = {{"20001", 1, "Weiche1"}, {"20002", 2, "Weiche2"}, {"20003", 3, "Weiche3"}, {"20004", 1, "Weiche4"}};
  for (const auto &B : Beispiele) {
    TEcosMagRecord M;
    M.ID = QString::fromLatin1(B.ID);
    M.Adresse = B.Adresse;
    M.Name = QString::fromLatin1(B.Name);
    M.Protokoll = QStringLiteral("DCC");
    L.append(M);
  }
  return L;
}

void MagnetArtTabelleLeeren(TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse]) {
  for (int n = 0; n < MagnetArtTabellenGroesse; ++n) {
    Tabelle[n] = TEcosMagRecord();
    Tabelle[n].Adresse = n;
  }
}

void MagnetArtTabelleEintragen(TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse], int Nr, const QString &ID) {
  if (Nr < 1 || Nr > MagnetArtHoechsteNr) return;
  Tabelle[Nr].ID = ID;
}

void MagnetArtTabelleFuellen(TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse],
                             const QList<TEcosMagRecord> &Liste) {
  for (const TEcosMagRecord &M : Liste) MagnetArtTabelleEintragen(Tabelle, M.Adresse, M.ID);
}

QString MagnetArtSchaltID(const TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse], int Nr) {
  if (Nr < 1 || Nr > MagnetArtHoechsteNr) return QString();
  const QString &ID = Tabelle[Nr].ID;
  if (ID.isEmpty() || ID == QLatin1String("00000")) return QString();
  return ID;
}

static QString ErstesWort(const QString &Zeile) {
  const int Blank = Zeile.indexOf(QLatin1Char(' '));
  return Blank < 0 ? Zeile : Zeile.left(Blank);
}

bool MagAdressZeileLesen(const QString &Zeile, QString &ID, int &Nr) {
  const QString Id = ErstesWort(Zeile);
  if (Id.isEmpty()) return false;
  bool Addr = false, Ext = false;
  const QString AddrWert = AttributWert(Zeile, QStringLiteral("addr"), &Addr);
  const QString ExtWert = AttributWert(Zeile, QStringLiteral("addrext"), &Ext);
  int Wert = 0;
  bool Gelesen = false;
  if (Addr) Gelesen = EcosZahl(AddrWert.trimmed(), Wert);
  if (!Gelesen && Ext) {
    // "6g,6r": the first entry is the accessory's number with its output letter.
    QString Erster = ExtWert.section(QLatin1Char(','), 0, 0).trimmed();
    while (!Erster.isEmpty() && Erster.back().isLetter()) Erster.chop(1);
    Gelesen = EcosZahl(Erster, Wert);
  }
  if (!Gelesen) return false;
  ID = Id;
  Nr = Wert;
  return true;
}

bool MagNamenZeileLesen(const QString &Zeile, QString &ID, QString &Name) {
  bool Da = false;
  QString Wert = AttributWert(Zeile, QStringLiteral("name1"), &Da);
  if (!Da) return false;
  if (Wert.size() >= 2 && Wert.startsWith(QLatin1Char('"')) && Wert.endsWith(QLatin1Char('"')))
    Wert = Wert.mid(1, Wert.size() - 2);
  ID = ErstesWort(Zeile);
  Name = Wert;
  return !ID.isEmpty();
}
