#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A checker of GEDCOM 7.0 files, driven by FamilySearch's validation data
(g7validation.json): every structure allowed where it stands, the
cardinalities of substructures, payload types (no payload, Y, pointers to
the right record type, enumerations, dates, times, integers) and the
extension tags declared in HEAD.SCHMA. Prints each error; status 1 when
there is one.

Usage: gedcom7_check.py g7validation.json FILE.ged
"""
import re
import sys

import json

V7 = "https://gedcom.io/terms/v7/"


def date_pattern(rules):
    months = set()
    for calendar in rules["calendar"].values():
        months.update(calendar["months"].keys())
    month = "(?:" + "|".join(sorted(months)) + ")"
    calendar = "(?:(?:GREGORIAN|JULIAN|FRENCH_R|HEBREW|_[A-Z0-9_]+) )?"
    date = calendar + r"(?:(?:\d+ )?" + month + r" )?\d+(?: BCE)?"
    exact = r"\d+ " + month + r" \d+"
    value = ("(?:" + date + "|FROM " + date + "(?: TO " + date + ")?|TO " +
             date + "|BET " + date + " AND " + date + "|(?:BEF|AFT|ABT|CAL|EST) " +
             date + ")")
    return re.compile("(?:" + value + ")?"), re.compile(exact), re.compile(
        "(?:FROM " + date + "(?: TO " + date + ")?|TO " + date + ")?")


class Node:
    def __init__(self, level, xref, tag, value, line):
        self.level, self.xref, self.tag, self.value, self.line = (
            level, xref, tag, value, line)
        self.children = []


def read(path, errors):
    roots, stack = [], []
    line_re = re.compile(r"^(0|[1-9]\d*) (?:(@[^@ ]+@) )?([A-Za-z0-9_]+)(?: (.*))?$")
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.rstrip("\r\n")
            if number == 1 and text.startswith("\ufeff"):
                text = text[1:]
            m = line_re.match(text)
            if not m:
                errors.append(f"{number}: malformed line {text!r}")
                continue
            node = Node(int(m[1]), m[2], m[3], m[4], number)
            if node.tag == "CONC":
                errors.append(f"{number}: CONC is not GEDCOM 7")
            while stack and stack[-1].level >= node.level:
                stack.pop()
            if node.level == 0:
                roots.append(node)
            elif not stack or stack[-1].level != node.level - 1:
                errors.append(f"{number}: level jumps")
                continue
            elif node.tag == "CONT":
                parent = stack[-1]
                parent.value = (parent.value or "") + "\n" + (node.value or "")
                continue
            else:
                stack[-1].children.append(node)
            stack.append(node)
    return roots


def check(rules, roots, errors):
    date_value, date_exact, date_period = date_pattern(rules)
    xrefs = {}
    for root in roots:
        if root.xref:
            kind = rules["substructure"][""].get(root.tag, {}).get("type")
            xrefs[root.xref] = kind
    declared = set()
    for root in roots:
        if root.tag == "HEAD":
            for schema in (c for c in root.children if c.tag == "SCHMA"):
                for tag in (c for c in schema.children if c.tag == "TAG"):
                    declared.add((tag.value or "").split(" ")[0])

    def payload(node, kind):
        rule = rules["payload"].get(kind, {})
        kind_of = rule.get("type")
        value = node.value
        where = f"{node.line}: {node.tag}"
        if kind_of is None:
            if value:
                errors.append(f"{where} takes no payload, has {value!r}")
        elif kind_of == "Y|<NULL>":
            if value not in (None, "Y"):
                errors.append(f"{where}: payload {value!r} is not Y")
        elif kind_of == "pointer":
            target = rule.get("to")
            if value == "@VOID@":
                return
            if value not in xrefs:
                errors.append(f"{where}: {value!r} points to no record")
            elif xrefs[value] != target:
                errors.append(f"{where}: {value!r} is no {target}")
        elif kind_of == V7 + "type-Enum":
            if value not in rules["set"].get(rule.get("set"), {}):
                errors.append(f"{where}: {value!r} is not in {rule.get('set')}")
        elif kind_of == V7 + "type-Date":
            if not date_value.fullmatch(value or ""):
                errors.append(f"{where}: {value!r} is no date")
        elif kind_of in (V7 + "type-Date#exact",):
            if not date_exact.fullmatch(value or ""):
                errors.append(f"{where}: {value!r} is no exact date")
        elif kind_of == V7 + "type-Date#period":
            if not date_period.fullmatch(value or ""):
                errors.append(f"{where}: {value!r} is no date period")
        elif kind_of == V7 + "type-Time":
            if not re.fullmatch(r"\d\d?:\d\d(:\d\d(\.\d+)?)?Z?", value or ""):
                errors.append(f"{where}: {value!r} is no time")
        elif kind_of.endswith("#nonNegativeInteger"):
            if not re.fullmatch(r"\d+", value or ""):
                errors.append(f"{where}: {value!r} is no number")
        elif kind_of == V7 + "type-TagDef":
            if not re.fullmatch(r"_[A-Z0-9_]+ \S+", value or ""):
                errors.append(f"{where}: {value!r} is no tag definition")
        elif value is not None and value.startswith("@") and not value.startswith("@@"):
            errors.append(f"{where}: a text payload starts with a single @")

    def walk(node, kind):
        payload(node, kind)
        allowed = rules["substructure"].get(kind, {})
        counts = {}
        for child in node.children:
            if child.tag.startswith("_"):
                if child.tag not in declared:
                    errors.append(f"{child.line}: {child.tag} is not in HEAD.SCHMA")
                continue
            rule = allowed.get(child.tag)
            if rule is None:
                errors.append(f"{child.line}: {child.tag} is not allowed under {node.tag}")
                continue
            counts[child.tag] = counts.get(child.tag, 0) + 1
            walk(child, rule["type"])
        for tag, rule in allowed.items():
            low, high = rule["cardinality"].strip("{}").split(":")
            count = counts.get(tag, 0)
            if count < int(low) or (high != "M" and count > int(high)):
                errors.append(f"{node.line}: {node.tag} has {count} {tag}, "
                              f"not {rule['cardinality']}")

    top = Node(-1, None, "", None, 0)
    top.children = roots
    walk(top, "")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        rules = json.load(f)
    errors = []
    roots = read(sys.argv[2], errors)
    check(rules, roots, errors)
    for error in errors[:50]:
        print(f"{sys.argv[2]}:{error}")
    if len(errors) > 50:
        print(f"... and {len(errors) - 50} more")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
