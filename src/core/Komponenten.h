#pragma once
// "The components of the main window, in order": an explicit list in creation order of the
// widgets the main window owns as components (track elements, switches, texts, loco panels).
// Qt's raise() reorders children(), so lookups by component name never use children().
//
// The main window owns the list and stays the parent of the widgets; it registers the list at the
// end of its creation and takes it back first in its destruction, so HauptKomponenten() and
// Hauptfenster() are nullptr before the main window is complete and while it is being destroyed.
// The track elements, the plan file, the loco panels and the trains file reach the main window
// through them.
//
// Threading: main thread only.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// Finds, for each of several names, the first object offered that carries it, without regard to
// case (as FindComponent compares). An empty name is never found.
class TNamenSuche {
public:
  explicit TNamenSuche(const QStringList &Namen);
  // Takes O for each name still open that it carries; true once every name has been found.
  bool Pruefen(QObject *O);
  bool Fertig() const { return FOffen == 0; }
  const QStringList &Namen() const { return FNamen; }
  // Per name the object found, nullptr where none was.
  QList<QObject *> &Gefunden() { return FGefunden; }

private:
  QStringList FNamen;
  QList<QObject *> FGefunden;
  qsizetype FOffen = 0;
};

class TKomponentenListe {
public:
  explicit TKomponentenListe(QWidget *Besitzer);
  ~TKomponentenListe();
  TKomponentenListe(const TKomponentenListe &) = delete;
  TKomponentenListe &operator=(const TKomponentenListe &) = delete;

  // The widget the components live on: the owning window's Flaeche (core/Nachrichten.h), which is
  // the window itself until its content scrolls.
  QWidget *Besitzer() const;
  // The components in creation order.
  const QList<QObject *> &Komponenten() const { return FKomponenten; }
  // Appends a component (once); a destroyed component leaves the list.
  void Hinzufuegen(QObject *Komponente);
  void Entfernen(QObject *Komponente);
  // Takes several components out at once, in one pass over the list.
  void Entfernen(const QSet<QObject *> &Komponenten);
  // Whether a component carries exactly this name (case-sensitive), without walking the list.
  bool NameVergeben(const QString &Name) const { return FNamen.value(Name) > 0; }
  // The component of that name (case-insensitive, as the window system compares), or nullptr.
  QObject *FindComponent(const QString &Name) const;
  // Any control, menu or menu item of the owner by its name (the components first, then the menu
  // bar, then every child object of the owner), or nullptr.
  QObject *Steuerelement(const QString &Name) const;
  // Steuerelement for each of the names, with one walk over the components for all of them.
  QList<QObject *> Steuerelemente(const QStringList &Namen) const;
  // The owner's menu bar: the client area begins below it.
  void MenueLeisteSetzen(QWidget *MenueLeiste) { FMenueLeiste = MenueLeiste; }
  // Height of the menu bar, 0 without one.
  int ClientOben() const;

private:
  // Steuerelement past the components: the menu bar, then every child object of the owner.
  QObject *KeineKomponente(const QString &Name) const;
  QWidget *FBesitzer;
  QWidget *FMenueLeiste = nullptr;
  QList<QObject *> FKomponenten;
  QSet<QObject *> FMitglieder;          // the same as a set
  QHash<QObject *, QString> FName;      // each component's name as last seen
  QHash<QString, int> FNamen;           // how many components carry each name

  void NameEintragen(QObject *Komponente, const QString &Name);
  void NameAustragen(QObject *Komponente);
  void Trennen(QObject *Komponente);
};

// The main window's list, nullptr without a main window.
TKomponentenListe *HauptKomponenten();
// Registers the list (the main window); nullptr takes it back.
void HauptKomponentenSetzen(TKomponentenListe *Liste);
// The main window's Flaeche as the parent of its components, nullptr without a main window.
QWidget *Hauptfenster();
