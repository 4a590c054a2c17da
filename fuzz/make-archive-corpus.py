#!/usr/bin/env python3
"""Writes the seed corpus of the keyed-archive fuzz target (fuzz/corpus/archive/) with Python's plistlib.

Valid archives of the test classes the target registers, in binary and XML, and damaged ones: one of each kind of
fault the reader refuses. Run it again after changing it and check in what it writes.
"""
import os
import plistlib
import sys
from plistlib import UID

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, 'corpus', 'archive')
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'platform'))
from ArchiveInterop import archive, as_xml_references  # noqa: E402


def group(add, record, **values):
    node_class, group_class = record('TestNode'), record('TestGroup', 'TestNode')
    array, color = record('NSArray'), record('NSColor')
    leaf = add({'$class': node_class, 'number': 3, 'name': add('leaf'), 'bytes': add(b'\x00\x01')})
    members = {
        '$class': group_class, 'number': 1.25, 'ratio': 0.75, 'flag': True, 'small': -5, 'large': 1 << 40,
        'color': add({'$class': color, 'NSColorSpace': 1, 'NSRGB': b'0.25 0.5 1\x00'}),
        'child': leaf,
        'children': add({'$class': array, 'NS.objects': [leaf, leaf]}),
        'values': add({'$class': array, 'NS.objects': [add(2.5), add(-1)]}),
        'colors': add({'$class': array, 'NS.objects': [
            add({'$class': color, 'NSColorSpace': 3, 'NSWhite': b'0.5\x00'}),
            add({'$class': color, 'NSColorSpace': 4, 'NSWhite': b'0 0.25\x00'})]}),
    }
    members.update(values)
    return {'root': add(members), 'duration': 4.0, 'frequency': 2.5}


def renamed(add, record):
    return {'root': add({'$class': record('OldTestNode'), 'number': 7})}


def cycle(add, record):
    cls = record('TestGroup', 'TestNode')
    return {'root': add({'$class': cls, 'child': UID(2)})}


def nested(depth):
    value = []
    for _ in range(depth):
        value = [value]
    return value


def expanding(levels):
    value = [1]
    for _ in range(levels):
        value = [value, value]
    return value


def binary(plist):
    return plistlib.dumps(plist, fmt=plistlib.FMT_BINARY, sort_keys=False)


def xml(plist):
    return plistlib.dumps(as_xml_references(plist), fmt=plistlib.FMT_XML, sort_keys=False)


def seeds():
    valid = archive(group)
    yield 'valid-group.bplist', binary(valid)
    yield 'valid-group.xml', xml(valid)
    yield 'valid-renamed.bplist', binary(archive(renamed))
    yield 'damaged-truncated.bplist', binary(valid)[:-40]
    yield 'damaged-truncated.xml', xml(valid)[:300]
    yield 'damaged-cycle.bplist', binary(archive(cycle))
    yield 'damaged-types.bplist', binary(archive(lambda a, r: group(a, r, number='12', flag=[], child=5)))
    yield 'damaged-reference.bplist', binary(archive(lambda a, r: group(a, r, child=UID(999))))
    yield 'damaged-not-finite.bplist', binary(archive(lambda a, r: group(a, r, ratio=float('nan'))))
    yield 'damaged-colour.xml', xml(archive(lambda a, r: group(
        a, r, color=a({'$class': r('NSColor'), 'NSColorSpace': 1, 'NSRGB': b'red green\x00'}))))
    yield 'damaged-version.bplist', binary(dict(valid, **{'$version': 7}))
    yield 'damaged-deep.bplist', binary(nested(40))
    yield 'damaged-deep.xml', plistlib.dumps(nested(40), fmt=plistlib.FMT_XML)
    yield 'damaged-expanding.bplist', binary(expanding(24))


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name in os.listdir(CORPUS):
        os.remove(os.path.join(CORPUS, name))
    for name, data in seeds():
        with open(os.path.join(CORPUS, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
