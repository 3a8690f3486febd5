#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Validates orvane-info --json against docs/orvane-info.schema.json: every
# fixture, and files made here for the other shapes (an unopened file, a file
# that is not MPEG, an invalid and a cut audio header, a name that is not
# UTF-8, standard input, a system stream with video only); that figures in
# the wrong unit fail it; --check's disc object; that --json-lines holds the same objects; and that
# --fields knows every key path.
#   validate-json.py ORVANE_INFO SCHEMA FIXTURES_DIR
import json
import os
import subprocess
import sys
import tempfile

from jsonschema import Draft202012Validator

info, schema_path, fixtures = sys.argv[1:4]
schema = json.load(open(schema_path))
Draft202012Validator.check_schema(schema)
validator = Draft202012Validator(schema)

with tempfile.TemporaryDirectory() as tmp:
    def made(name, data):
        path = os.path.join(os.fsencode(tmp), name)
        with open(path, 'wb') as f:
            f.write(data)
        return path

    video = b'\x00\x00\x01\xB3\x16\x01\x20\xC3\x02\xD0\x20\xA4'
    extra = [
        os.path.join(os.fsencode(tmp), b'missing.mpg'),
        made(b'bad.mp3', b'\xFF\xFB\xF0\x00'),
        made(b'cut.wav', b'RIFF\xFF\xFB\x90'),
        made(b'free-format.mp2', b'\xFF\xFD\x00\x04'),
        made(b'reserved-rate.mp3', b'\xFF\xFB\x9C\x44'),
        made(b'name-\x9B-\xFF.mp3', b'\xFF\xFB\x90\x44'),
        made(b'code-0.m1v', video[:7] + b'\x00' + video[8:]),
        made(b'user.m1v', video + b'\x00\x00\x01\xB2caf\xE9\x9B\x00\x00\x01\xB8'),
        made(b'v.mpg', b'\x00\x00\x01\xBA\x21\x00\x01\x00\x01\x80\x1B\x91'
                       b'\x00\x00\x01\xBB\x00\x0C\x80\x1B\x91\x07\xE1\xFF'
                       b'\x00\x00\x01\xE0\x00\x30\xFF\x0F' + video),
        os.fsencode(tmp),
    ]
    names = sorted(os.path.join(os.fsencode(fixtures), n) for n in os.listdir(os.fsencode(fixtures))
                   if os.path.isfile(os.path.join(os.fsencode(fixtures), n)))
    stdin = open(os.path.join(fixtures, 'sys-mplex.mpg'), 'rb')
    run = subprocess.run([os.fsencode(info), b'--json', *names, *extra, b'-'], stdin=stdin,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    doc = json.loads(run.stdout)
    details = subprocess.run([os.fsencode(info), b'--json', b'--details', *names],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    detailed = json.loads(details.stdout)

# --check: the disc object of the disc fixtures, the not-MPEG file and a
# transport stream, against every target.
discs = sorted(os.path.join(os.fsencode(fixtures), b'disc', n) for n in os.listdir(os.path.join(os.fsencode(fixtures), b'disc'))
               if n.endswith(b'.mpg'))
checked = []
for target in [b'auto', b'vcd', b'svcd', b'dvd']:
    run = subprocess.run([os.fsencode(info), b'--json', b'--check', target, *discs,
                          os.path.join(os.fsencode(fixtures), b'not-mpeg.txt'),
                          os.path.join(os.fsencode(fixtures), b'ts-cut.ts')],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    checked.append(json.loads(run.stdout))

failures = 0
for check in checked:
    if sum(1 for f in check['files'] if 'disc' in f) != len(discs) + 1:
        print('--check: not every MPEG file has its disc object')
        failures += 1
    for error in validator.iter_errors(check):
        failures += 1
        print(f'--check {"/".join(str(p) for p in error.absolute_path)}: {error.message}')
# --details changes the text form only.
if detailed['files'] != doc['files'][:len(names)]:
    print('--json --details differs from --json')
    failures += 1
for error in [*validator.iter_errors(doc), *validator.iter_errors(detailed)]:
    failures += 1
    where = '/'.join(str(p) for p in error.absolute_path)
    print(f'{where}: {error.message}')
# A figure in the wrong unit (kbit/s, kHz) is not a valid report.
for page, key, wrong in [('audio', 'bitrate', 128), ('audio', 'sampleRate', 44), ('video', 'bitRate', 1152),
                         ('system', 'rateBound', 1411), ('video', 'frameRate', 2997)]:
    bad = json.loads(json.dumps(doc))
    target = next(f for f in bad['files'] if f[page] is not None)
    target[page][key] = wrong
    if validator.is_valid(bad):
        print(f'{page}.{key} = {wrong} passes the schema')
        failures += 1
# --json-lines: each line a file object with the version as its first key.
lines = subprocess.run([os.fsencode(info), b'--json-lines', *names], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL).stdout.decode().splitlines()
for n, line in enumerate(lines):
    obj = json.loads(line)
    if next(iter(obj)) != 'orvaneInfo' or obj.pop('orvaneInfo') != schema['properties']['orvaneInfo']['const']:
        print(f'--json-lines line {n + 1}: no orvaneInfo of this version first')
        failures += 1
    if obj != doc['files'][n]:
        print(f'--json-lines line {n + 1} differs from --json')
        failures += 1
if len(lines) != len(names):
    print('--json-lines: not one line per file')
    failures += 1
# --fields takes every key path the reports hold (its paths come from the
# schema), and all of them together give the same objects back.
paths = set()


def collect(value, path):
    if isinstance(value, dict):
        for key, member in value.items():
            collect(member, path + [key])
    elif isinstance(value, list):
        for member in value:
            collect(member, path)
    if path:
        paths.add('.'.join(path))


for f in doc['files'][:len(names)]:
    collect(f, [])
selected = subprocess.run([os.fsencode(info), b'--json', b'--fields', ','.join(sorted(paths)).encode(), *names],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
if selected.returncode == 2 or json.loads(selected.stdout or b'{}').get('files') != doc['files'][:len(names)]:
    print(f'--fields with every key path: {selected.stderr.decode().strip() or "other objects"}')
    failures += 1
kinds = sorted({f['kind'] or 'null' for f in doc['files']})
print(f'{len(doc["files"])} file objects, kinds {", ".join(kinds)}: '
      f'{"valid" if not failures else f"{failures} errors"}')
if len(doc['files']) != len(names) + len(extra) + 1 or kinds != ['audio', 'notMpeg', 'null', 'system', 'transport', 'video']:
    print('not every file or kind was reported')
    failures += 1
sys.exit(1 if failures else 0)
