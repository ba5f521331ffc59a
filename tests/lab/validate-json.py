"""Validates morva-find's JSON outputs against the published schemas (docs/schema/): a
file holding one JSON object with "devices" against the search's schema, a file of JSON
Lines with "event" against the watch's; other files (text, CSV) are not JSON outputs.
Usage: validate-json.py SCHEMA_DIR FILE... Prints each fault; status 1 when there is one,
and says how many files of each kind it checked."""
import json
import pathlib
import sys
import warnings

import jsonschema

warnings.simplefilter("ignore", DeprecationWarning)


def validator(schema_dir, name):
    store = {}
    for path in pathlib.Path(schema_dir).glob("*.schema.json"):
        schema = json.loads(path.read_text())
        store[schema["$id"]] = schema
    schema = json.loads((pathlib.Path(schema_dir) / name).read_text())
    resolver = jsonschema.RefResolver(schema["$id"], schema, store=store)
    return jsonschema.Draft202012Validator(schema, resolver=resolver)


def main():
    search = validator(sys.argv[1], "morva-find-search.schema.json")
    watch = validator(sys.argv[1], "morva-find-watch.schema.json")
    faults = 0
    searches = lines = 0
    for name in sys.argv[2:]:
        text = pathlib.Path(name).read_text(encoding="utf-8", errors="replace")
        try:
            whole = json.loads(text)
        except ValueError:
            whole = None
        if isinstance(whole, dict) and "devices" in whole:
            searches += 1
            for error in search.iter_errors(whole):
                faults += 1
                print(f"{name}: {error.json_path}: {error.message}")
            continue
        for number, line in enumerate(text.splitlines(), 1):
            try:
                event = json.loads(line)
            except ValueError:
                break  # no JSON Lines
            if not isinstance(event, dict) or "event" not in event:
                break
            lines += 1
            for error in watch.iter_errors(event):
                faults += 1
                print(f"{name}:{number}: {error.json_path}: {error.message}")
    print(f"validated {searches} search objects and {lines} watch lines")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
