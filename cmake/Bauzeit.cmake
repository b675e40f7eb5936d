# Build time. Nearly all of a build's time goes into reading the Qt and GoogleTest headers again
# for every source file and emitting the same inline code again in every object.
#
# KALVATRON_PCH (default OFF; test.sh turns it on): the headers most files take are read once,
# as a precompiled header, one for all libraries or test programs of one kind (eight in all, some
# 1.4 GB). Off by default: ccache does not cache a compile that uses one (without extra sloppiness
# settings). gcc loads an image of 150 to 230 MB for every file it compiles, 1.5 to 3 s even
# for an empty one, so fewer and larger files (below) save the most. The lists follow the floors'
# rule: the QtCore parts (the _kern libraries and their tests) get QtCore (and QtNetwork) headers
# only, so a widget header still does not resolve there.
#
# KALVATRON_EINHEIT (default OFF; test.sh turns it on): a unity build, several source files of a
# target compiled as one (KALVATRON_EINHEIT_GROESSE at a time in a library,
# KALVATRON_EINHEIT_GROESSE_TEST in a test program). Two files of one
# library whose file-local names (static functions, anonymous namespaces) clash are kept out of the
# batches with kalvatron_einzeln().
#
# The test programs are unity builds too (most of their build time is the same gtest and Qt code
# emitted again for every file): every test file holds its tests and helpers inside
# `namespace KALVATRON_DATEI { ... }`. In a unity batch that name is a namespace of the file's own
# (the build sets it apart for every file), so helpers of the same name in two files neither clash
# nor are found from the other file, and a `using` stays in its file; built alone it is empty, an
# anonymous namespace. What has to stay global (a PrintTo beside the type it prints) stands before
# the namespace.
option(KALVATRON_PCH "Precompiled headers for the Qt and GoogleTest headers" OFF)
option(KALVATRON_EINHEIT "Unity build: several source files of a target compiled as one" OFF)
set(KALVATRON_EINHEIT_GROESSE 8 CACHE STRING "Source files per unity batch of a library")
set(KALVATRON_EINHEIT_GROESSE_TEST 16 CACHE STRING "Source files per unity batch of a test program")

set(KALVATRON_PCH_KERN
  <algorithm> <array> <functional> <memory> <optional> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash>
  <QList> <QMap> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList>
  <QTextStream> <QTimer> <QVariant>)
set(KALVATRON_PCH_NETZ <QAbstractSocket> <QHostAddress> <QTcpServer> <QTcpSocket>)
set(KALVATRON_PCH_FENSTER
  <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QColor> <QComboBox> <QFrame> <QGroupBox>
  <QHeaderView> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMenuBar>
  <QMouseEvent> <QPainter> <QPixmap> <QPlainTextEdit> <QPushButton> <QRadioButton> <QScrollBar>
  <QTabWidget> <QTextEdit> <QToolButton> <QTreeView> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(KALVATRON_PCH_TEST <gtest/gtest.h> <QTemporaryDir>)

# kalvatron_bauzeit(<target> KERN|FENSTER [NETZ] [TEST] [EINHEIT])
function(kalvatron_bauzeit ziel art)
  set(weitere ${ARGN})
  set(kopf ${KALVATRON_PCH_KERN})
  if(art STREQUAL FENSTER)
    list(APPEND kopf ${KALVATRON_PCH_FENSTER})
  endif()
  if(NETZ IN_LIST weitere)
    list(APPEND kopf ${KALVATRON_PCH_NETZ})
  endif()
  list(FIND weitere TEST mit_test)
  if(mit_test GREATER -1)
    list(APPEND kopf ${KALVATRON_PCH_TEST})
    if(art STREQUAL FENSTER)
      list(APPEND kopf <QTest> <QSignalSpy>)
    endif()
  endif()
  # One header image for all targets of one kind: the first builds it, the others use it. NETZ
  # stands for every target that links Qt's network module, whose macro changes what <QTest>
  # declares. gcc refuses an image made under a macro that a file using it lacks and reads the
  # headers as text again (warning "not used because"): a target's own macros belong on the
  # files that read them.
  if(KALVATRON_PCH)
    set(schluessel KALVATRON_PCH_${art})
    foreach(w NETZ TEST)
      if(w IN_LIST weitere)
        string(APPEND schluessel _${w})
      endif()
    endforeach()
    get_property(erster GLOBAL PROPERTY ${schluessel})
    if(erster)
      target_precompile_headers(${ziel} REUSE_FROM ${erster})
    else()
      target_precompile_headers(${ziel} PRIVATE ${kopf})
      set_property(GLOBAL PROPERTY ${schluessel} ${ziel})
    endif()
  endif()
  list(FIND weitere EINHEIT als_einheit)
  if(KALVATRON_EINHEIT AND als_einheit GREATER -1)
    set(groesse ${KALVATRON_EINHEIT_GROESSE})
    if(mit_test GREATER -1)
      set(groesse ${KALVATRON_EINHEIT_GROESSE_TEST})
    endif()
    set_target_properties(${ziel} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${groesse})
  endif()
  if(mit_test GREATER -1)
    # Test files: the name of each file's own namespace (empty outside a unity batch).
    target_compile_definitions(${ziel} PRIVATE KALVATRON_DATEI=)
    set_target_properties(${ziel} PROPERTIES UNITY_BUILD_UNIQUE_ID KALVATRON_DATEI)
    # gcc warns of a test class in that namespace whose fixture is in the file's anonymous one; the
    # namespace is the file's alone, as an anonymous one would be.
    target_compile_options(${ziel} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# kalvatron_einzeln(<source files>): compiled on their own in a unity build.
function(kalvatron_einzeln)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
