/*
 * Reads and writes the numbers and colour names of the program's files. Val and ProjektDateiZahl
 * each skip blanks and take a sign and a hexadecimal prefix, then share ZiffernLesen, which stops
 * at the first non-digit or at the digit that would pass the 32-bit bound. TryStrToInt, StrToInt
 * and StrToIntDef build on Val and accept only a text read to its end (Code 0). Colours go through
 * one name table, with hexadecimal as the fallback on output and the integer rules on input.
 */
#include "plattform/Zahlen.h"

namespace {
// Reads the digits of Text from position i on (advanced past the last one taken) in the base, up
// to the largest value a 32-bit number of that sign holds (hex: 32 bits); gives how many it took.
int ZiffernLesen(QStringView Text, int &i, int basis, bool negativ, qint64 &wert) {
  const int n = int(Text.size());
  int ziffern = 0;
  // A negative decimal may reach 2147483648 so that "-2147483648" reads whole; hexadecimal takes
  // the whole unsigned 32-bit range, which the callers later turn into a signed value.
  const qint64 grenze = basis == 16 ? 0xFFFFFFFFLL : (negativ ? 2147483648LL : 2147483647LL);
  for (; i < n; ++i) {
    const QChar c = Text[i];
    int z = -1;
    if (c >= '0' && c <= '9') z = c.unicode() - '0';
    else if (basis == 16 && c >= 'a' && c <= 'f') z = c.unicode() - 'a' + 10;
    else if (basis == 16 && c >= 'A' && c <= 'F') z = c.unicode() - 'A' + 10;
    if (z < 0) break;
    const qint64 neu = wert * basis + z;
    // The overflowing digit is not taken and i stays on it, so the caller reports its position:
    // "2147483648" takes 9 digits, stops at i = 9 and Val gives 214748364 with Code 10.
    if (neu > grenze) break;
    wert = neu;
    ++ziffern;
  }
  return ziffern;
}
} // namespace

qint32 Val(const QString &Text, int &Code) { return Val(QStringView(Text), Code); }

qint32 Val(QStringView Text, int &Code) {
  const int n = int(Text.size());
  int i = 0;
  while (i < n && (Text[i] == ' ' || Text[i] == '\t')) ++i;
  // An empty or blank text: Code is its length + 1, so "  " gives 3.
  if (i >= n) {
    Code = n + 1;
    return 0;
  }
  bool negativ = false;
  if (Text[i] == '-' || Text[i] == '+') {
    negativ = Text[i] == '-';
    ++i;
  }
  int basis = 10;
  if (i < n && Text[i] == '$') {
    basis = 16;
    ++i;
  } else if (i + 1 < n && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
    basis = 16;
    i += 2;
  }
  qint64 wert = 0;
  const int ziffern = ZiffernLesen(Text, i, basis, negativ, wert);
  // Code is the 1-based position where reading stopped: "12a" gives 3. With no digits at the
  // text's end, as in "-" or "$", it is length + 1.
  if (ziffern == 0 || i < n) {
    Code = (i < n ? i : n) + 1;
    if (ziffern == 0 && i >= n) Code = n + 1;
  } else {
    Code = 0;
  }
  // Hexadecimal values above $7FFFFFFF turn negative here, so "$FFFFFFFF" gives -1.
  qint32 r = basis == 16 ? qint32(quint32(wert)) : qint32(wert);
  if (negativ) r = qint32(-qint64(r));
  return r;
}

qint32 ProjektDateiZahl(const QString &Text, bool &Ok) {
  const int n = int(Text.size());
  int i = 0;
  while (i < n && Text[i] == ' ') ++i;
  bool negativ = false;
  if (i < n && (Text[i] == '-' || Text[i] == '+')) {
    negativ = Text[i] == '-';
    ++i;
  }
  int basis = 10;
  if (i < n && Text[i] == '$') {
    basis = 16;
    ++i;
  }
  qint64 wert = 0;
  const int ziffern = ZiffernLesen(Text, i, basis, negativ, wert);
  Ok = ziffern > 0 && i >= n;
  if (negativ) wert = -wert;
  // The value is negated in 64 bits and then cut to 32 bits, so "-$1" and "$FFFFFFFF" both give
  // -1.
  return qint32(quint32(quint64(wert)));
}

bool TryStrToInt(const QString &Text, qint32 &Wert) { return TryStrToInt(QStringView(Text), Wert); }

bool TryStrToInt(QStringView Text, qint32 &Wert) {
  int code = 0;
  qint32 v = Val(Text, code);
  // Any stop before the end fails, a blank text included, and Wert is then left as it was.
  if (code != 0) return false;
  Wert = v;
  return true;
}

qint32 StrToInt(const QString &Text) {
  qint32 v = 0;
  if (!TryStrToInt(Text, v))
    throw EConvertError(QString::fromUtf8("'%1' ist kein gültiger Integerwert").arg(Text));
  return v;
}

qint32 StrToIntDef(const QString &Text, qint32 Vorgabe) {
  qint32 v = 0;
  return TryStrToInt(Text, v) ? v : Vorgabe;
}

QString IntToHex(quint32 Wert, int Stellen) {
  // rightJustified pads but never cuts, so a value that needs more than Stellen digits keeps them
  // all.
  return QString::number(Wert, 16).toUpper().rightJustified(Stellen, '0');
}

namespace {
struct TFarbName { TColor Wert; const char *Name; };
const TFarbName FarbNamen[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"}, {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"}, {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"}, {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"}, {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"}, {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"}, {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"}, {clMenuText, "clMenuText"},
    {clNone, "clNone"}, {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};
} // namespace

// The first entry with this value wins; the search is linear over the table.
QString ColorToString(TColor Farbe) {
  for (const TFarbName &f : FarbNamen)
    if (f.Wert == Farbe) return QString::fromLatin1(f.Name);
  // A value without a name keeps all 8 digits: RGB(1, 2, 3) is 0x030201 and gives "$00030201".
  return "$" + IntToHex(quint32(Farbe), 8);
}

bool TryStringToColor(const QString &Text, TColor &Farbe) {
  for (const TFarbName &f : FarbNamen)
    if (Text.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0) {
      Farbe = f.Wert;
      return true;
    }
  qint32 v = 0;
  // A number is read by Val's rules, so "$FF", "0xFF" and "255" all give the same colour.
  if (!TryStrToInt(Text, v)) return false;
  Farbe = v;
  return true;
}

TColor StringToColor(const QString &Text) {
  TColor c = 0;
  if (!TryStringToColor(Text, c))
    throw EConvertError(QString::fromUtf8("'%1' ist kein gültiger Integerwert").arg(Text));
  return c;
}
