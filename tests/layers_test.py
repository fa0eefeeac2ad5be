"""The native folders include one another only as the README's layer table allows.

The table is the indented block of `<layer>  uses <layer>, ...` lines in the
README's Layout section; a layer is a folder or a single file under src/. A file
belongs to the longest layer its path starts with and may include its own layer
and the layers its row names. Every row must name only layers above it, and
only layers that some include really uses, so the README stays true both ways.
Includes are read in every form the compiler takes with src/ as an include folder:
quoted or angled, by a path from src/ or relative to the including file.
"""

import os
import pathlib
import re
import tempfile
import unittest

TABLE_ROW = re.compile(r"^ {4}(\S+) +uses (.+)$")
INCLUDE_LINE = re.compile(r"^[ \t]*#[ \t]*include\b(.*)$", re.MULTILINE)
INCLUDE_NAME = re.compile(r'^\s*(?:"(?P<quoted>[^"]+)"|<(?P<angled>[^>]+)>)')
SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inc", ".ipp", ".in"}


def read_layer_table(readme_text):
    """The rows in order: (layer, set of layers it uses)."""
    rows = []
    for line in readme_text.splitlines():
        match = TABLE_ROW.match(line)
        if not match:
            continue
        used = match.group(2).strip()
        names = set() if used == "nothing" else {name.strip() for name in used.split(",")}
        rows.append((match.group(1), names))
    return rows


def layer_of(path, layers):
    """The longest layer that `path` (relative to src/) lies in, or None."""
    best = None
    for layer in layers:
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def path_in_root(source_root, path):
    """`path`, read from the root, made plain, or None when it leads out of the root."""
    plain = os.path.relpath(os.path.normpath(os.path.join(source_root, path)), source_root)
    if plain == os.pardir or plain.startswith(os.pardir + os.sep):
        return None
    return pathlib.PurePath(plain).as_posix()


def include_target(source_root, including, written, quoted, layers):
    """The path under src/ that an include names, as the compiler finds it with src/ as an
    include folder, or None for a header from elsewhere (the system's, a library's).

    A quoted name is looked for beside the including file first. A name that is not in the
    tree is a header made at build time when it lies in a layer; a quoted one is kept as
    written either way, so that it is named as in no layer.
    """
    beside = f"{pathlib.PurePosixPath(including).parent}/{written}"
    for candidate in ([beside] if quoted else []) + [written]:
        path = path_in_root(source_root, candidate)
        if path is not None and (source_root / path).is_file():
            return path
    path = path_in_root(source_root, written)
    if path is not None and layer_of(path, layers) is not None:
        return path
    return written if quoted else None


def includes_of(text):
    """Each include of a source text as (name as written, quoted or not), or (line, None) for
    one whose name cannot be read, such as a macro."""
    for match in INCLUDE_LINE.finditer(text):
        name = INCLUDE_NAME.match(match.group(1))
        if name is None:
            yield match.group(0).strip(), None
        elif name.group("quoted") is not None:
            yield name.group("quoted"), True
        else:
            yield name.group("angled"), False


def include_faults(source_root, rows):
    """Every include and table row that breaks the layer rules, as readable lines."""
    faults = []
    order = [layer for layer, _ in rows]
    allowed = dict(rows)
    for position, (layer, used) in enumerate(rows):
        for name in sorted(used - set(order[:position])):
            faults.append(f"table: {layer} uses {name}, which is not a layer listed above it")

    uses_seen = {layer: set() for layer in order}
    for file in sorted(source_root.rglob("*")):
        if not file.is_file() or file.suffix not in SOURCE_SUFFIXES:
            continue
        relative = file.relative_to(source_root).as_posix()
        own = layer_of(relative, order)
        if own is None:
            faults.append(f"{relative}: in no layer of the table")
            continue
        for written, quoted in includes_of(file.read_text(encoding="utf-8")):
            if quoted is None:
                faults.append(f"{relative}: an include the check cannot read: {written}")
                continue
            target = include_target(source_root, relative, written, quoted, order)
            if target is None:
                continue
            shown = f'"{written}"' if quoted else f"<{written}>"
            target_layer = layer_of(target, order)
            if target_layer is None:
                faults.append(f"{relative}: includes {shown}, which is in no layer of the table")
            elif target_layer != own and target_layer not in allowed[own]:
                faults.append(f"{relative}: includes {shown}: {own} may not use {target_layer}")
            elif target_layer != own:
                uses_seen[own].add(target_layer)

    for layer, used in rows:
        for name in sorted(used - uses_seen[layer]):
            faults.append(f"table: {layer} uses {name}, but no file of {layer} includes it")
    return faults


def faults_of_tree(files, rows):
    """The faults of a small source tree of {path: text}, written to a scratch folder."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return include_faults(root, rows)


SMALL_TABLE = read_layer_table("    base      uses nothing\n    platform  uses base\n    app       uses platform\n")


class IncludeLayers(unittest.TestCase):
    def test_the_source_tree_keeps_to_the_readme_table(self):
        project = pathlib.Path(os.environ.get("ZUMELI_SOURCE_DIR", pathlib.Path(__file__).resolve().parent.parent))
        rows = read_layer_table((project / "README.md").read_text(encoding="utf-8"))
        self.assertIn("app", dict(rows), "the README holds no native layer table")
        faults = include_faults(project / "src", rows)
        if faults:
            self.fail("\n" + "\n".join(faults))

    def test_an_include_against_the_order_is_named(self):
        faults = faults_of_tree({
            "base/result.h": "#pragma once\n",
            "platform/tcp.h": '#include "base/result.h"\n#include "app/run.h"\n',
            "app/run.h": '#include "platform/tcp.h"\n#include "run_parts.h"\n',
            "app/run_parts.h": "#pragma once\n",
        }, SMALL_TABLE)
        self.assertEqual(faults, ['platform/tcp.h: includes "app/run.h": platform may not use app'])

    def test_a_layer_skipped_over_is_refused_unless_its_row_names_it(self):
        faults = faults_of_tree({
            "base/result.h": "#pragma once\n",
            "platform/tcp.h": '#include "base/result.h"\n',
            "app/run.h": '#include "platform/tcp.h"\n#include "base/result.h"\n',
        }, SMALL_TABLE)
        self.assertEqual(faults, ['app/run.h: includes "base/result.h": app may not use base'])

    def test_unknown_folders_stale_rows_and_rows_out_of_order_are_named(self):
        rows = read_layer_table("    base  uses nothing\n    app   uses base, shell\n    shell uses base\n")
        faults = faults_of_tree({
            "base/result.h": "#pragma once\n",
            "app/run.h": '#include "shell/shell.h"\n#include "tools/x.h"\n',
            "shell/shell.h": "#pragma once\n",
            "stray/a.cpp": "\n",
        }, rows)
        self.assertEqual(faults, [
            "table: app uses shell, which is not a layer listed above it",
            'app/run.h: includes "tools/x.h", which is in no layer of the table',
            "stray/a.cpp: in no layer of the table",
            "table: app uses base, but no file of app includes it",
            "table: shell uses base, but no file of shell includes it",
        ])

    def test_every_form_of_include_that_names_a_file_under_src_is_read(self):
        # Each line is planted in platform/tcp.h; the fault it gives, or none.
        cases = [
            ("#include <app/run.h>", "includes <app/run.h>: platform may not use app"),
            ("#  include<base/../app/run.h>", "includes <base/../app/run.h>: platform may not use app"),
            ('#include "../app/run.h"', 'includes "../app/run.h": platform may not use app'),
            ('#include "./../app/run.h"', 'includes "./../app/run.h": platform may not use app'),
            ("#include <app/made_at_build.h>", "includes <app/made_at_build.h>: platform may not use app"),
            ('#include "../../outside.h"', 'includes "../../outside.h", which is in no layer of the table'),
            ("#include TCP_HEADER", "an include the check cannot read: #include TCP_HEADER"),
            ("#include <string>\n#include <gtk/gtk.h>", None),
            ('#include "tcp_parts.h"\n#include "./tcp_parts.h"\n#include "../base/result.h"', None),
            ('#include <base/result.h>\n#include "base/made_at_build.h"', None),
        ]
        for line, fault in cases:
            with self.subTest(line):
                faults = faults_of_tree({
                    "base/result.h": "#pragma once\n",
                    "platform/tcp.h": f'#include "base/result.h"\n{line}\n',
                    "platform/tcp_parts.h": "#pragma once\n",
                    "app/run.h": '#include "platform/tcp.h"\n',
                }, SMALL_TABLE)
                self.assertEqual(faults, [] if fault is None else [f"platform/tcp.h: {fault}"])

    def test_a_file_row_is_its_own_layer_inside_its_folder(self):
        rows = read_layer_table("    base               uses nothing\n    printer/records.h  uses base\n"
                                "    printer/tspl       uses printer/records.h\n")
        faults = faults_of_tree({
            "base/result.h": "#pragma once\n",
            "printer/records.h": '#include "base/result.h"\n',
            "printer/tspl/tspl.h": '#include "printer/records.h"\n#include "base/result.h"\n',
        }, rows)
        self.assertEqual(faults, ['printer/tspl/tspl.h: includes "base/result.h": printer/tspl may not use base'])


if __name__ == "__main__":
    unittest.main()
