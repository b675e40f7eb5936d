#!/bin/sh
# A compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER) that checks a source file instead of compiling
# it: the compiler reads the file on its own, as a build without unity batches and precompiled
# headers reads it, and stops after its syntax and semantic checks (-fsyntax-only). The object file
# it names is left empty, as the build's stamp that the file passed; its dependency file is written
# as usual, so the build checks a file again only when it or a header it takes has changed.
aus=
vorher=
for a in "$@"; do
  [ "$vorher" = -o ] && aus=$a
  vorher=$a
done
"$@" -fsyntax-only || exit
[ -z "$aus" ] || : >"$aus"
