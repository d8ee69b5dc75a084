#!/usr/bin/env python3
"""Validates JSON exports against the schema (draft 2020-12).

    validate_exports.py SCHEMA.json EXPORT.json...

Prints every error with its file and the path to the value; exits 1 when
any export is not valid, 2 when jsonschema is missing.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(2)


def main(arguments):
    with open(arguments[0], encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failed = False
    for name in arguments[1:]:
        with open(name, encoding="utf-8") as export_file:
            document = json.load(export_file)
        for error in validator.iter_errors(document):
            failed = True
            path = "/".join(str(part) for part in error.absolute_path)
            print(f"{name}: /{path}: {error.message[:300]}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
