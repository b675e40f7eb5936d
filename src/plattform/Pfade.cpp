#include "plattform/Pfade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <filesystem>
#include <system_error>

namespace {
QString GesetzterPfad;
std::atomic<quint64> Aufloesungen{0};

QString MitSchraegstrich(QString p) {
  p.replace('\\', '/');
  if (!p.endsWith('/')) p += '/';
  return p;
}
} // namespace

QString ProgrammPfad() {
  if (!GesetzterPfad.isEmpty()) return GesetzterPfad;
  const QString env = qEnvironmentVariable("KALVATRON_PROGRAMMPFAD");
  if (!env.isEmpty()) return MitSchraegstrich(env);
  if (QCoreApplication::instance()) return MitSchraegstrich(QCoreApplication::applicationDirPath());
  return MitSchraegstrich(QDir::currentPath());
}

void ProgrammPfadSetzen(const QString &Pfad) {
  GesetzterPfad = Pfad.isEmpty() ? QString() : MitSchraegstrich(Pfad);
}

quint64 PfadAufloesungen() { return Aufloesungen.load(std::memory_order_relaxed); }

QString PfadAufloesen(const QString &Pfad) {
  Aufloesungen.fetch_add(1, std::memory_order_relaxed);
  QString p = Pfad;
  p.replace('\\', '/');
  QString basis;
  if (p.startsWith('/')) {
    basis = "/";
    p = p.mid(1);
  } else {
    basis = ProgrammPfad();
    const QString pp = ProgrammPfad();
    if (p.startsWith(pp)) p = p.mid(pp.size());
  }
  const QStringList teile = p.split('/', Qt::SkipEmptyParts);
  QString aktuell = basis;
  bool vorhanden = QFileInfo(aktuell).isDir();
  for (int i = 0; i < teile.size(); ++i) {
    QString teil = teile[i];
    if (vorhanden && teil != "." && teil != "..") {
      QDir d(aktuell);
      if (!QFileInfo::exists(aktuell + teil)) {
        const QStringList eintraege = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &e : eintraege)
          if (e.compare(teil, Qt::CaseInsensitive) == 0) { teil = e; break; }
      }
    }
    aktuell += teil;
    const bool letzter = i == teile.size() - 1;
    vorhanden = vorhanden && QFileInfo(aktuell).isDir();
    if (!letzter) aktuell += '/';
  }
  if (teile.isEmpty()) return basis;
  if (Pfad.endsWith('/') || Pfad.endsWith('\\')) aktuell += '/';
  return aktuell;
}

QString TPfadAufloeser::Aufloesen(const QString &Pfad) {
  QString p = Pfad;
  p.replace('\\', '/');
  const qsizetype schnitt = p.lastIndexOf('/');
  const QString name = p.mid(schnitt + 1);
  QString ordner = p.left(schnitt);
  while (ordner.endsWith('/')) ordner.chop(1);
  // Only a plain name in a named folder goes through the cache; a folder that is the program
  // folder itself resolves from it, not as a path of its own.
  if (schnitt < 0 || ordner.isEmpty() || name.isEmpty() || name == "." || name == ".." ||
      ordner + '/' == ProgrammPfad())
    return PfadAufloesen(Pfad);
  auto it = FOrdner.find(ordner);
  if (it == FOrdner.end()) {
    TOrdner o;
    o.Pfad = PfadAufloesen(ordner);
    o.Vorhanden = QFileInfo(o.Pfad).isDir();
    it = FOrdner.insert(ordner, o);
  }
  TOrdner &o = *it;
  const QString genau = o.Pfad + '/' + name;
  if (!o.Vorhanden) return genau;
  bool fehlt = false; // known not to be there as written
  if (!o.Gelistet) {
    if (QFileInfo::exists(genau)) return genau;
    fehlt = true;
    o.Gelistet = true;
    for (const QString &e : QDir(o.Pfad).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      if (const QString k = e.toCaseFolded(); !o.Namen.contains(k))
        o.Namen.insert(k, e); // the first of the listing wins, as in PfadAufloesen
  }
  const auto n = o.Namen.constFind(name.toCaseFolded());
  // No entry of another spelling: the name as written is the answer whether or not the file is
  // there, so the folder listed once answers without asking the file system again.
  if (n == o.Namen.cend() || *n == name) return genau;
  // Another spelling comes first in the listing: the name as written still wins when it is there.
  return !fehlt && QFileInfo::exists(genau) ? genau : o.Pfad + '/' + *n;
}

bool IstEinfacherPfadteil(const QString &Name) {
  if (Name.trimmed().isEmpty()) return false;
  if (Name == "." || Name == "..") return false;
  for (QChar c : Name) {
    if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  return true;
}

bool OrdnerAnlegen(const QString &Pfad) {
  return QDir().mkpath(PfadAufloesen(Pfad));
}

namespace {
std::filesystem::path DateiSystemPfad(const QString &Pfad) { return std::filesystem::path(Pfad.toStdString()); }

QString SystemFehler(const std::error_code &F) { return QString::fromLocal8Bit(F.message().c_str()); }
} // namespace

bool OrdnerErstellen(const QString &Pfad, QString *Fehler) {
  std::error_code f;
  if (std::filesystem::create_directory(DateiSystemPfad(PfadAufloesen(Pfad)), f)) return true;
  if (Fehler) *Fehler = f ? SystemFehler(f) : SystemFehler(std::make_error_code(std::errc::file_exists));
  return false;
}

bool UnterordnerLoeschen(const QString &Eltern, const QString &Name, QString *Fehler) {
  const auto fehler = [Fehler](const QString &Text) {
    if (Fehler) *Fehler = Text;
    return false;
  };
  if (!IstEinfacherPfadteil(Name)) return fehler(QString::fromUtf8("kein einfacher Ordnername"));
  const QString eltern = PfadAufloesen(Eltern);
  const std::filesystem::path ordner = DateiSystemPfad(PfadAufloesen(eltern + QLatin1Char('/') + Name));
  // The resolved folder must still lie directly inside the parent.
  if (ordner.parent_path() != DateiSystemPfad(QDir::cleanPath(eltern)))
    return fehler(QString::fromUtf8("kein Ordner in ") + Eltern);
  std::error_code f;
  const auto art = std::filesystem::symlink_status(ordner, f);
  if (f) return fehler(SystemFehler(f));
  if (std::filesystem::is_symlink(art)) return fehler(QString::fromUtf8("ist eine Verknüpfung"));
  if (!std::filesystem::is_directory(art)) return fehler(QString::fromUtf8("ist kein Ordner"));
  // remove_all removes links as links and does not follow them.
  std::filesystem::remove_all(ordner, f);
  if (f) return fehler(SystemFehler(f));
  return true;
}
