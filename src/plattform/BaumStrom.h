#pragma once
// Our framing for the saved trees (vehicle database, station lists, sequence programs):
//
//   header:  magic "KVBAUM\r\n" (8 bytes), framing version (u16), content kind (u16),
//            payload format (u16), number of top-level nodes (u32)
//   node:    record length (u32), record bytes, check state (u8), child count (u32),
//            then the children, each a node, in tree order
//
// All numbers little-endian. A reader checks every length and count against the bytes that
// remain and builds a fresh tree; only a complete, valid stream gives a tree.

#include <QByteArray>
#include <QList>
#include <QString>

struct TBaumKnoten {
  QByteArray Daten;        // the node's record, in the payload format of its content kind
  quint8 CheckState = 0;   // 0 unchecked, 1 checked, 2 mixed (as the tree control shows it)
  QList<TBaumKnoten> Kinder;
};

// Content kinds.
enum TBaumInhalt : quint16 {
  BaumFahrzeuge = 1,       // vehicle database
  BaumZentraleLoks = 2,    // station locomotive list
  BaumMagnetArtikel = 3,   // station accessory list
  BaumAblaufProgramme = 4, // sequence programs
  BaumHaltestellen = 5     // stops-and-routes tree
};

constexpr quint16 BaumStromVersion = 1;
constexpr int BaumStromMaxTiefe = 64;

QByteArray BaumStromSchreiben(quint16 Inhalt, quint16 Format, const QList<TBaumKnoten> &Wurzeln);

// Reads a stream of the given content kind. On success Format and Wurzeln are set; on failure
// both are untouched and Fehler says what is wrong.
bool BaumStromLesen(const QByteArray &Bytes, quint16 Inhalt, quint16 &Format,
                    QList<TBaumKnoten> &Wurzeln, QString *Fehler = nullptr);

// Little-endian record writer.
class TDatenSchreiber {
public:
  void U8(quint8 v) { FDaten.append(char(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(quint16 v);
  void I32(qint32 v) { U32(quint32(v)); }
  void U32(quint32 v);
  void Bytes(const QByteArray &b) { FDaten.append(b); }
  // 8-bit text in Windows-1252 with its length as u32 in front.
  void Text8(const QString &t);
  // UTF-16 text with its length in characters as u32 in front.
  void TextW(const QString &t);
  const QByteArray &Daten() const { return FDaten; }
  // Room for n bytes in all, made at once.
  void Reservieren(qsizetype n) { FDaten.reserve(n); }

private:
  QByteArray FDaten;
};

// Little-endian record reader; every read checks the bytes that remain. After a failed read Ok()
// is false and every further read gives 0 or "".
class TDatenLeser {
public:
  explicit TDatenLeser(const QByteArray &Daten) : FDaten(Daten) {}
  quint8 U8();
  bool Bool() { return U8() != 0; }
  quint16 U16();
  qint32 I32() { return qint32(U32()); }
  quint32 U32();
  QByteArray Bytes(qint64 n);
  QString Text8();
  // Text8 into Ziel; a text that Ziel already holds leaves Ziel as it is (no new string).
  void Text8In(QString &Ziel);
  QString TextW();
  bool Ok() const { return FOk; }
  qint64 Rest() const { return FDaten.size() - FPos; }
  bool AmEnde() const { return FPos >= FDaten.size(); }

private:
  bool Brauche(qint64 n);
  const QByteArray FDaten;
  qint64 FPos = 0;
  bool FOk = true;
};
