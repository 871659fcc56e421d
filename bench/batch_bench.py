#!/usr/bin/env python3
"""Times recipes for many rows three ways, side by side, and checks they give the same CSV:
one `taloren --batch FILE --csv` call; one `taloren --ph ... --csv` call a row; and a plain
Python loop that works the recipes out itself from the table `taloren --list --csv` gives.

Usage: batch_bench.py TALOREN [ROWS]   (ROWS: 10000)
"""
import csv
import io
import struct
import subprocess
import sys
import tempfile
import time


def f32(x):
    """The nearest 32-bit float, as the program stores table values and results."""
    return struct.unpack('f', struct.pack('f', x))[0]


def shortest(x):
    """A number as the answers write it: the shortest text that reads back, no ".0"."""
    text = repr(float(x))
    return text[:-2] if text.endswith('.0') else text


def rows_of(count):
    """A pH series from 6.0 to 8.0 over concentrations and volumes, as the fields hold them."""
    rows = []
    for i in range(count):
        rows.append(('%.1f' % (6.0 + (i % 21) / 10), str(10 + (i * 7) % 241),
                     str(10 + (i * 13) % 491)))
    return rows


def sort_by_distance(distances, indexes, lo, hi):
    """The list's ranking: this quicksort, whose order of equal distances the list shows."""
    i, j = lo, hi
    pivot = distances[round((lo + hi) / 2)]
    while True:
        while distances[i] < pivot:
            i += 1
        while distances[j] > pivot:
            j -= 1
        if i <= j:
            distances[i], distances[j] = distances[j], distances[i]
            indexes[i], indexes[j] = indexes[j], indexes[i]
            i += 1
            j -= 1
        if i > j:
            break
    if lo < j:
        sort_by_distance(distances, indexes, lo, j)
    if i < hi:
        sort_by_distance(distances, indexes, i, hi)


def python_loop(table, rows):
    """The CSV --batch writes, worked out row by row in plain Python."""
    out = io.StringIO(newline='')
    writer = csv.writer(out, lineterminator='\r\n')
    writer.writerow(['row', 'pH', 'concentration_mM', 'volume_ml', 'position', 'name', 'pKa',
                     'molarMass_g_per_mol', 'reagent', 'mass_g', 'water_ml', 'finalVolume_ml',
                     'record', 'titrant', 'titrant_M', 'problem'])
    for number, (ph_text, conc_text, vol_text) in enumerate(rows, 1):
        ph, conc, vol = float(ph_text), float(conc_text), float(vol_text)
        distances, indexes = [0.0], [0]
        for slot, record in enumerate(table, 1):
            distance = f32(abs(record['pKa32'] - ph))
            if distance <= 0.5:
                distances.append(distance)
                indexes.append(slot)
        sort_by_distance(distances, indexes, 1, len(distances) - 1)
        if len(indexes) < 2:
            continue
        record = table[indexes[1] - 1]
        mass = f32(record['molarMass32'] * conc * (vol / 1000000))
        water = vol - vol * 0.2
        writer.writerow([number, shortest(ph), shortest(conc), shortest(vol), 1, record['name'],
                         record['pKa'], record['molarMass_g_per_mol'], record['reagent'],
                         '%.4f' % mass, '%.0f' % water, shortest(vol), indexes[1], 'NaOH',
                         '1' if conc > 20 else '0.1', ''])
    return out.getvalue().encode()


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    env = {'LANG': 'C.UTF-8', 'PATH': '/usr/bin:/bin'}
    table = list(csv.DictReader(io.StringIO(subprocess.run(
        [program, '--list', '--csv'], env=env, check=True, capture_output=True,
        text=True).stdout, newline='')))
    for record in table:
        record['pKa32'] = f32(float(record['pKa']))
        record['molarMass32'] = f32(float(record['molarMass_g_per_mol']))
    rows = rows_of(count)

    with tempfile.NamedTemporaryFile('w', suffix='.csv') as plate:
        plate.write('pH,concentration_mM,volume_ml\n')
        plate.writelines(','.join(row) + '\n' for row in rows)
        plate.flush()
        start = time.perf_counter()
        batch = subprocess.run([program, '--batch', plate.name, '--csv'], env=env, check=True,
                               capture_output=True).stdout
        batch_time = time.perf_counter() - start

    start = time.perf_counter()
    header, lines = None, []
    for number, (ph, conc, vol) in enumerate(rows, 1):
        answer = subprocess.run([program, '--ph', ph, '--concentration', conc, '--volume', vol,
                                 '--csv'], env=env, check=True, capture_output=True).stdout
        head, _, row = answer.partition(b'\r\n')
        header = header or b'row,' + head + b',problem\r\n'
        if row:
            lines.append(str(number).encode() + b',' + row[:-2] + b',\r\n')
    separate = header + b''.join(lines)
    separate_time = time.perf_counter() - start

    start = time.perf_counter()
    python = python_loop(table, rows)
    python_time = time.perf_counter() - start

    print('%d rows, each answer %d bytes' % (count, len(batch)))
    print('  --batch, one call:        %8.3f s' % batch_time)
    print('  --csv, one call a row:    %8.3f s  (%.0f times the batch)'
          % (separate_time, separate_time / batch_time))
    print('  plain Python loop:        %8.3f s  (%.1f times the batch)'
          % (python_time, python_time / batch_time))
    same = batch == separate == python
    print('  the same CSV all three ways: %s' % ('yes' if same else 'NO'))
    if not same:
        for name, other in (('separate calls', separate), ('Python', python)):
            for a, b in zip(batch.split(b'\r\n'), other.split(b'\r\n')):
                if a != b:
                    print('  first difference from %s:\n    %s\n    %s' % (name, a, b))
                    break
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
