#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the GEDCOM files the import is measured on, to standard output:

    python3 make_benchmark_gedcom.py people > people.ged   # 30,000 people
    python3 make_benchmark_gedcom.py short > short.ged     # 21 MB of short lines

`people`: 30,000 individuals (about 12 MB) in 15,000 families, as a
genealogy program exports them: names, birth, death,
occupation and residence with citations of 500 sources, change dates,
notes. `short`: 21 MB of lines of a few characters: long notes of CONT
lines and custom tags, more than the notes file can hold.
"""
import sys

GIVEN = ['John', 'Mary', 'William', 'Elizabeth', 'James', 'Anna', 'Peter',
         'Margaret']
SURNAMES = ['Smith', 'Jones', 'Brown', 'M\u00fcller', 'Andersson', 'Dupont',
            'Kowalski', 'Nielsen']
PLACES = ['Springfield, Clark, Ohio, USA', 'Dayton, Montgomery, Ohio, USA',
          'R\u00f8nne, Bornholm, Denmark', 'K\u00f6ln, Nordrhein-Westfalen',
          'Lyon, Rh\u00f4ne, France']
JOBS = ['Miller', 'Farmer', 'Weaver', 'Smith', 'Teacher']
MONTHS = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP',
          'OCT', 'NOV', 'DEC']
PEOPLE = 30000
SOURCES = 500


def person(out, i):
    family, parents = (i + 1) // 2, (i - 1) // 2
    given, surname = GIVEN[i % 8], SURNAMES[(i // 8) % 8] + str(i // 64)
    year = 1500 + i // 100
    out.write(f'0 @I{i}@ INDI\n1 NAME {given} /{surname}/\n'
              f'1 SEX {"M" if i % 2 else "F"}\n'
              f'1 BIRT\n2 DATE {1 + i % 28} {MONTHS[i % 12]} {year}\n'
              f'2 PLAC {PLACES[i % 5]}\n2 SOUR @S{i % SOURCES}@\n'
              f'3 PAGE Folio {i % 300}\n'
              f'1 DEAT\n2 DATE ABT {year + 60}\n2 PLAC {PLACES[(i + 1) % 5]}\n'
              f'1 OCCU {JOBS[i % 5]}\n2 DATE {year + 25}\n'
              f'2 PLAC {PLACES[(i + 2) % 5]}\n'
              f'1 RESI\n2 DATE FROM {year + 20}\n')
    if parents >= 1:
        out.write(f'1 FAMC @F{parents}@\n')
    out.write(f'1 FAMS @F{family}@\n')
    if i % 10 == 0:
        out.write(f'1 NOTE Found in the parish register\n'
                  f'2 CONT of the year {year}\n')
    out.write('1 CHAN\n2 DATE 3 JAN 2020\n')


def family(out, f):
    out.write(f'0 @F{f}@ FAM\n1 HUSB @I{2 * f - 1}@\n1 WIFE @I{2 * f}@\n')
    for child in (2 * f + 1, 2 * f + 2):
        if child <= PEOPLE:
            out.write(f'1 CHIL @I{child}@\n')
    out.write(f'1 MARR\n2 DATE {1520 + f // 50}\n2 PLAC {PLACES[f % 5]}\n'
              f'2 SOUR @S{f % SOURCES}@\n3 PAGE Page {f % 90}\n')


def people(out):
    out.write('0 HEAD\n1 SOUR benchmark\n1 CHAR UTF-8\n1 GEDC\n'
              '2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n')
    for i in range(1, PEOPLE + 1):
        person(out, i)
    for f in range(1, PEOPLE // 2 + 1):
        family(out, f)
    for s in range(SOURCES):
        out.write(f'0 @S{s}@ SOUR\n1 TITL Parish register of '
                  f'{PLACES[s % 5].split(",")[0]}, volume {s}\n'
                  f'1 AUTH Parish clerk\n')
    out.write('0 TRLR\n')


def short(out):
    out.write('0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n')
    size, i = 0, 0
    while size < 21 * 1000 * 1000:
        i += 1
        lines = [f'0 @I{i}@ INDI', f'1 NAME A /B{i % 5000}/', '1 NOTE n']
        for k in range(120):
            lines.append('2 CONT ab' if k % 2 else '1 _X 1')
            if k % 2 == 0:
                lines.append('1 NOTE x')
        text = '\n'.join(lines) + '\n'
        out.write(text)
        size += len(text)
    out.write('0 TRLR\n')


def main():
    kind = sys.argv[1] if len(sys.argv) > 1 else ''
    if kind not in ('people', 'short'):
        sys.exit(__doc__)
    out = open(sys.stdout.fileno(), 'w', encoding='utf-8', newline='\n',
               closefd=False)
    (people if kind == 'people' else short)(out)
    out.flush()


if __name__ == '__main__':
    main()
