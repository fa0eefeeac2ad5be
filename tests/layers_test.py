"""The native folders include one another only as the README's layer table allows.

The table is the indented block of `<layer>  uses <layer>, ...` lines in the
README's Layout section; a layer is a folder or a single file under src/. A file
belongs to the longest layer its path starts with and may include its own layer
and the layers its row names. Every row must name only layers above it, and
only layers that some include really uses, so the README stays true both ways.
"""

import os
import pathlib
import re
import tempfile
import unittest

TABLE_ROW = re.compile(r"^ {4}(\S+) +uses (.+)$")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".cpp", ".c", ".in"}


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
        for included in QUOTED_INCLUDE.findall(file.read_text(encoding="utf-8")):
            # A bare name is found beside the including file first.
            target = included if "/" in included else f"{pathlib.PurePosixPath(relative).parent}/{included}"
            target_layer = layer_of(target, order)
            if target_layer is None:
                faults.append(f'{relative}: includes "{included}", which is in no layer of the table')
            elif target_layer != own and target_layer not in allowed[own]:
                faults.append(f'{relative}: includes "{included}": {own} may not use {target_layer}')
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
