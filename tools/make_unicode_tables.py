#!/usr/bin/env python3
"""Writes src/platform/unicode_tables.cpp from Python's own Unicode data.

The tables are what names in any script need: the canonical decompositions
and compositions (NFC), the canonical combining classes, the nonspacing
marks, the column width of a letter in a terminal (East Asian Width), the
simple case folding, and which letters code page 437 has. Runs of code
points that behave alike are one entry.

Run it again only to move to another version of Unicode:
    python3 tools/make_unicode_tables.py > src/platform/unicode_tables.cpp
"""

import sys
import unicodedata

MAX = 0x110000
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3
UNASSIGNED_WIDE = ((0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF),
                   (0x20000, 0x2FFFD), (0x30000, 0x3FFFD))


def ranges(predicate):
    """The runs of code points for which predicate holds, as (first, last)."""
    out = []
    start = None
    for cp in range(MAX + 1):
        inside = cp < MAX and predicate(cp)
        if inside and start is None:
            start = cp
        elif not inside and start is not None:
            out.append((start, cp - 1))
            start = None
    return out


def unassigned(cp):
    return unicodedata.category(chr(cp)) == 'Cn'


def merged(runs):
    """The runs with the gaps of unassigned code points between them closed:
    fewer entries, and a letter added there later is likely of the same kind."""
    out = []
    for first, last in runs:
        if out and all(unassigned(cp) for cp in range(out[-1][1] + 1, first)):
            out[-1] = (out[-1][0], last)
        else:
            out.append((first, last))
    return out


def valued_ranges(value):
    """The runs of code points of one value other than 0, as (first, last, value)."""
    out = []
    for cp in range(MAX):
        v = value(cp)
        if v == 0:
            continue
        if out and out[-1][1] == cp - 1 and out[-1][2] == v:
            out[-1] = (out[-1][0], cp, v)
        else:
            out.append((cp, cp, v))
    return out


def canonical_decomposition(cp):
    """The one-level canonical decomposition of cp, or None."""
    d = unicodedata.decomposition(chr(cp))
    if not d or d.startswith('<'):
        return None
    return [int(x, 16) for x in d.split()]


def simple_fold(cp):
    """The simple case folding of cp: one code point."""
    full = chr(cp).casefold()
    if len(full) == 1:
        return ord(full)
    lower = chr(cp).lower()
    if len(lower) == 1:
        return ord(lower)
    return cp


def fold_runs():
    """Runs of code points folded by the same offset, every one or every
    other code point: (first, last, offset, step)."""
    folds = [(cp, simple_fold(cp) - cp) for cp in range(MAX) if simple_fold(cp) != cp]
    runs = []
    i = 0
    while i < len(folds):
        first, delta = folds[i]
        step = 1
        if i + 1 < len(folds) and folds[i + 1][1] == delta and folds[i + 1][0] - first in (1, 2):
            step = folds[i + 1][0] - first
        last = first
        j = i + 1
        while j < len(folds) and folds[j][0] == last + step and folds[j][1] == delta:
            last = folds[j][0]
            j += 1
        runs.append((first, last, delta, step))
        i = j
    return runs


def is_nonspacing_mark(cp):
    return unicodedata.category(chr(cp)) in ('Mn', 'Me')


def column_width(cp):
    """0, 1 or 2: the columns a terminal gives the letter."""
    c = chr(cp)
    if unassigned(cp):
        # Python gives these no East Asian Width of their own; the blocks of
        # the ideographs are wide even where they are still empty.
        return 2 if any(a <= cp <= b for a, b in UNASSIGNED_WIDE) else 1
    if is_nonspacing_mark(cp):
        return 0
    if unicodedata.category(c) == 'Cf' and cp != 0xAD:
        return 0
    if 0x1160 <= cp <= 0x11FF or 0xD7B0 <= cp <= 0xD7FF:  # Hangul vowels and finals
        return 0
    if unicodedata.east_asian_width(c) in ('W', 'F'):
        return 2
    return 1


def hex_cp(cp):
    return '0x%04X' % cp


def write_array(out, type_name, name, comment, rows):
    out.append('')
    out.append('// ' + comment)
    out.append('constexpr %s %s[] = {' % (type_name, name))
    line = '   '
    for row in rows:
        item = ' {' + ', '.join(row) + '},'
        if len(line) + len(item) > 100:
            out.append(line)
            line = '   '
        line += item
    out.append(line)
    out.append('};')


def main():
    decompositions = []
    compositions = []
    for cp in range(MAX):
        if HANGUL_FIRST <= cp <= HANGUL_LAST:
            continue
        d = canonical_decomposition(cp)
        if d is None:
            continue
        second = d[1] if len(d) == 2 else 0
        decompositions.append((cp, d[0], second))
        # A primary composite: a pair that NFC composes back into it.
        if len(d) == 2 and unicodedata.normalize('NFC', chr(cp)) == chr(cp):
            compositions.append((d[0], d[1], cp))
    compositions.sort()

    combining = valued_ranges(lambda cp: unicodedata.combining(chr(cp)))
    marks = merged(ranges(is_nonspacing_mark))
    zero_width = merged(ranges(lambda cp: column_width(cp) == 0))
    wide = merged(ranges(lambda cp: column_width(cp) == 2))
    folds = fold_runs()

    cp437_letters = []
    for code in range(128, 256):
        c = bytes([code]).decode('cp437')
        if unicodedata.category(c).startswith('L'):
            cp437_letters.append((ord(c), code))
    cp437_letters.sort()

    out = []
    out.append('// Generated by tools/make_unicode_tables.py from Unicode %s; do not edit.'
               % unicodedata.unidata_version)
    out.append('#include "platform/unicode_tables.h"')
    out.append('')
    out.append('namespace {')
    write_array(out, 'Decomposition', 'kDecompositions',
                'Each canonical decomposition, one level (second 0: a single code point).',
                [(hex_cp(a), hex_cp(b), hex_cp(c)) for a, b, c in decompositions])
    write_array(out, 'Composition', 'kCompositions',
                'The pairs NFC composes, sorted by the pair.',
                [(hex_cp(a), hex_cp(b), hex_cp(c)) for a, b, c in compositions])
    write_array(out, 'CombiningClassRange', 'kCombiningClasses',
                'The canonical combining class of every code point but those of class 0.',
                [(hex_cp(a), hex_cp(b), str(c)) for a, b, c in combining])
    write_array(out, 'CodePointRange', 'kNonspacingMarks',
                'The nonspacing and enclosing marks.',
                [(hex_cp(a), hex_cp(b)) for a, b in marks])
    write_array(out, 'CodePointRange', 'kZeroWidthRanges',
                'What takes no column: the marks, format characters, Hangul vowels and finals.',
                [(hex_cp(a), hex_cp(b)) for a, b in zero_width])
    write_array(out, 'CodePointRange', 'kWideRanges',
                'What takes two columns: the wide and fullwidth letters and signs.',
                [(hex_cp(a), hex_cp(b)) for a, b in wide])
    write_array(out, 'CaseFoldRun', 'kCaseFolds',
                'The simple case folding, as runs of one offset every one or two code points.',
                [(hex_cp(a), hex_cp(b), str(d), str(s)) for a, b, d, s in folds])
    write_array(out, 'Cp437Letter', 'kCp437LetterCodes',
                'The letters of code page 437 above ASCII, by code point.',
                [(hex_cp(a), str(c)) for a, c in cp437_letters])
    out.append('')
    out.append('}  // namespace')
    out.append('')
    for name, type_name in (('kDecompositions', 'Decomposition'),
                            ('kCompositions', 'Composition'),
                            ('kCombiningClasses', 'CombiningClassRange'),
                            ('kNonspacingMarks', 'CodePointRange'),
                            ('kZeroWidthRanges', 'CodePointRange'),
                            ('kWideRanges', 'CodePointRange'),
                            ('kCaseFolds', 'CaseFoldRun'),
                            ('kCp437LetterCodes', 'Cp437Letter')):
        accessor = name[1:]
        out.append('std::span<const %s> %s() { return %s; }' % (type_name, accessor, name))
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
