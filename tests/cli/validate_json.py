"""Checks JSON documents against a JSON Schema: validate_json.py SCHEMA FILE...

Prints each document that does not match, with the reasons, and exits 1 if
any did not."""
import json
import sys

import jsonschema


def main(schema_path, paths):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    failed = 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
        if errors:
            failed += 1
            print(f"{path}: does not match")
            for error in errors:
                print(f"  at /{'/'.join(map(str, error.absolute_path))}: {error.message[:300]}")
    print(f"{len(paths) - failed} of {len(paths)} documents match")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
