#!/usr/bin/env python3
"""Gives every label of the scene and template files a translation key, and writes the
English table from them.

Each Text whose authored text holds a letter gets a translator beside it
({"type": "I18nTextTranslator", "TextId": KEY}); a template instance that overrides a
label's text gets the translator through its overrides. The key is made from the English
text (PLAY, MAIN_MENU, ...), so one text has one key everywhere. assets/I18n/en.txt is
then written from three sources: the labels, the texts the game composes in code
(tools/i18n/code_labels.txt, with {0} placeholders), and the fifty levels' names and
descriptions (assets/levels/carousel.json).

    python3 tools/i18n/label_keys.py            # add missing translators, write en.txt
    python3 tools/i18n/label_keys.py --check    # exit 1 when a file would change

Labels that code fills with numbers, or composes itself, are left without a translator: a
text without a letter, or one listed in COMPOSED_BY_CODE below.
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
CODE_LABELS = ROOT / "tools" / "i18n" / "code_labels.txt"
ENGLISH = ASSETS / "I18n" / "en.txt"

# Authored texts that stand in for what code writes at run time.
COMPOSED_BY_CODE = {
    "LEVEL 01", "Level 01", "CurrentTime : 00:00", "Best Time : 00:00", "Awarded Coins : 0", "0 /10", "II",
}

HEADER = """# English: the table every other language falls back to. Written by tools/i18n/label_keys.py
# from the scene labels, tools/i18n/code_labels.txt and the level list; edit those, not this.
"""


def has_letter(text):
    return any(c.isalpha() for c in text)


def translatable(text):
    return isinstance(text, str) and has_letter(text) and text not in COMPOSED_BY_CODE


def key_for(text, keys):
    """KEY from the first words of the text; another text with the same words gets _2, _3."""
    words = re.sub(r"[^A-Za-z0-9]+", " ", text).upper().split()
    base = "_".join(words[:6]) or "TEXT"
    key, n = base, 1
    while key in keys and keys[key] != text:
        n += 1
        key = f"{base}_{n}"
    keys[key] = text
    return key


def escape(text):
    return text.replace("\n", "\\n")


def find_object_end(src, start):
    """Index just past the JSON object that opens at src[start] == '{'."""
    depth, i, in_string = 0, start, False
    while i < len(src):
        c = src[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ValueError("unbalanced braces")


def object_start(src, at):
    """The '{' that opens the object holding the key at src[at] (no braces before it)."""
    i = src.rindex("{", 0, at)
    return i


def indent_of(src, pos):
    line_start = src.rfind("\n", 0, pos) + 1
    return src[line_start:pos] if src[line_start:pos].strip() == "" else None


def insertion(src, start, end, entry):
    """Text to insert after the object src[start:end], in the layout of its neighbours."""
    text = json.dumps(entry, ensure_ascii=False)
    indent = indent_of(src, start)
    if indent is not None:   # the object starts its own line: so does its neighbour
        return f",\n{indent}{text}"
    return f", {text}"


def walk(node, visit, path=()):
    """Calls visit(dict, object_path) for every dict in document order."""
    if isinstance(node, dict):
        visit(node, path)
        name = node.get("name")
        for key, value in node.items():
            child_path = path
            if key == "children":
                for child in value:
                    walk(child, visit, path + ((child.get("name", ""),) if isinstance(child, dict) else ()))
                continue
            walk(value, visit, child_path)
    elif isinstance(node, list):
        for item in node:
            walk(item, visit, path)


def translator_after(src, end):
    rest = src[end:end + 200]
    return re.match(r'\s*,\s*\{\s*"type":\s*"I18nTextTranslator"', rest) is not None


def override_translator_after(src, end):
    rest = src[end:end + 300]
    return re.match(r'\s*,\s*\{\s*"path":\s*"[^"]*",\s*"(component": "I18nTextTranslator"|components": \[\{"type": "I18nTextTranslator")',
                    rest) is not None


def process(path, keys, template_labels):
    src = path.read_text(encoding="utf-8")
    doc = json.loads(src)
    texts = []       # per '"type": "Text"' occurrence: key or None
    overrides = []   # per '"component": "Text"' occurrence: (key, entry) or None
    own_labels = set()

    owner_template = {}   # id of an override entry -> the template it changes

    def visit(node, obj_path):
        if "template" in node and isinstance(node.get("overrides"), list):
            for entry in node["overrides"]:
                owner_template[id(entry)] = node["template"]
        if node.get("type") == "Text":
            text = node.get("text", "")
            key = key_for(text, keys) if translatable(text) else None
            texts.append(key)
            if key is not None:
                own_labels.add("/".join(obj_path[1:]))
        if node.get("component") == "Text":
            fields = node.get("fields")
            if "ref" in node or not isinstance(fields, dict) or not translatable(fields.get("text")):
                overrides.append(None)
                return
            overrides.append((key_for(fields["text"], keys), node.get("path", ""), owner_template.get(id(node))))

    root = doc.get("object", doc)
    walk(root if "object" in doc else doc, visit, (root.get("name", ""),) if "object" in doc else ())

    # Translators of the labels that hold their own text.
    inserts = []
    positions = [m.start() for m in re.finditer(r'"type":\s*"Text"', src)]
    assert len(positions) == len(texts), f"{path}: Text components out of step"
    for at, key in zip(positions, texts):
        if key is None:
            continue
        start = object_start(src, at)
        end = find_object_end(src, start)
        if not translator_after(src, end):
            inserts.append((end, insertion(src, start, end, {"type": "I18nTextTranslator", "TextId": key})))
    # Translators of the labels a template instance renames.
    positions = [m.start() for m in re.finditer(r'"component":\s*"Text"', src)]
    assert len(positions) == len(overrides), f"{path}: Text overrides out of step"
    for at, item in zip(positions, overrides):
        if item is None:
            continue
        key, label_path, template = item
        start = object_start(src, at)
        end = find_object_end(src, start)
        if override_translator_after(src, end):
            continue
        if label_path in template_labels.get(template, set()):
            entry = {"path": label_path, "component": "I18nTextTranslator", "fields": {"TextId": key}}
        else:
            entry = {"path": label_path, "components": [{"type": "I18nTextTranslator", "TextId": key}]}
        inserts.append((end, insertion(src, start, end, entry)))
    for pos, text in sorted(inserts, reverse=True):
        src = src[:pos] + text + src[pos:]
    if "object" in doc:
        template_labels[path.stem] = own_labels
    return src


def code_labels(keys):
    entries = []
    for line in CODE_LABELS.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#") or "=" not in line:
            continue
        key, text = line.split("=", 1)
        if keys.get(key, text) != text:
            sys.exit(f"{CODE_LABELS.name}: {key} is already a label's key for another text: {keys[key]!r}")
        if key not in keys:   # a text a label already holds needs no second entry
            entries.append((key, text))
            keys[key] = text
    return entries


def level_labels():
    levels = json.loads((ASSETS / "levels" / "carousel.json").read_text(encoding="utf-8"))["levels"]
    entries = []
    for level in levels:
        n = level["index"] + 1
        entries.append((f"LEVEL_NAME_{n:02d}", level["name"]))
        entries.append((f"LEVEL_DESC_{n:02d}", level["description"]))
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="change nothing; exit 1 when a file is out of date")
    args = parser.parse_args()

    keys = {}
    template_labels = {}   # template name -> paths of its labels that carry a translator
    stale = []
    files = sorted((ASSETS / "templates").glob("*.json")) + sorted((ASSETS / "scenes").glob("*.json"))
    for path in files:   # first the templates' own labels, which their instances rename
        if path.parent.name == "templates":
            process(path, {}, template_labels)
    for path in files:
        old = path.read_text(encoding="utf-8")
        if '"Text"' not in old:
            continue
        new = process(path, keys, template_labels)
        if new != old:
            stale.append(path)
            if not args.check:
                path.write_text(new, encoding="utf-8")
    label_keys = dict(keys)
    code = code_labels(keys)
    lines = [HEADER, "# Labels of the scenes and templates"]
    lines += [f"{k}={escape(v)}" for k, v in sorted(label_keys.items())]
    lines += ["", "# Texts composed by the game ({0}, {1}: the values it fills in)"]
    lines += [f"{k}={escape(v)}" for k, v in code]
    lines += ["", "# The levels' names and descriptions"]
    lines += [f"{k}={escape(v)}" for k, v in level_labels()]
    english = "\n".join(lines) + "\n"
    if not ENGLISH.exists() or ENGLISH.read_text(encoding="utf-8") != english:
        stale.append(ENGLISH)
        if not args.check:
            ENGLISH.parent.mkdir(parents=True, exist_ok=True)
            ENGLISH.write_text(english, encoding="utf-8")
    for path in stale:
        print(f"{'out of date' if args.check else 'wrote'}: {path.relative_to(ROOT)}")
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
