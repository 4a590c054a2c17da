#!/usr/bin/env python3
"""Reads and writes keyed archives with Python's plistlib, an implementation independent of ours.
(fuzz/make-archive-corpus.py builds its seeds with archive() and as_xml_references().)

check FILE         FILE (written by ArchiveInteropTests) has the structure and values that test put in it.
write-binary FILE  writes the archive that ArchiveInteropTests expects to read, as a binary property list.
write-xml FILE     the same archive as an XML property list (references as CF$UID dictionaries).
"""
import plistlib
import sys
from plistlib import UID


class Archive:
    def __init__(self, path):
        with open(path, 'rb') as f:
            assert f.read(8) == b'bplist00', 'not a binary property list'
        with open(path, 'rb') as f:
            self.plist = plistlib.load(f)
        self.objects = self.plist['$objects']

    def resolve(self, uid):
        assert isinstance(uid, UID), f'{uid!r} is not a reference'
        assert uid.data < len(self.objects), f'reference {uid.data} beyond the table'
        return self.objects[uid.data]

    def class_record(self, obj):
        return self.resolve(obj['$class'])

    def class_name(self, obj):
        return self.class_record(obj)['$classname']

    def list_items(self, uid):
        lst = self.resolve(uid)
        assert self.class_name(lst) == 'NSArray', self.class_name(lst)
        return lst['NS.objects']

    def color(self, uid):
        col = self.resolve(uid)
        assert self.class_name(col) == 'NSColor'
        space = col['NSColorSpace']
        return space, col['NSRGB' if space in (1, 2) else 'NSWhite']


def walk_references(value, out):
    if isinstance(value, UID):
        out.append(value.data)
    elif isinstance(value, dict):
        for v in value.values():
            walk_references(v, out)
    elif isinstance(value, list):
        for v in value:
            walk_references(v, out)


def check(path):
    a = Archive(path)
    p = a.plist
    assert p['$archiver'] == 'NSKeyedArchiver'
    assert p['$version'] == 100000
    assert a.objects[0] == '$null'
    refs = []
    walk_references(p, refs)
    assert all(r < len(a.objects) for r in refs), 'a reference beyond the table'
    names = [o['$classname'] for o in a.objects if isinstance(o, dict) and '$classname' in o]
    assert len(names) == len(set(names)), f'class records repeated: {names}'

    top = p['$top']
    assert top['duration'] == 4.0 and isinstance(top['duration'], float)
    root, other = a.resolve(top['root']), a.resolve(top['other'])
    record = a.class_record(root)
    assert record['$classname'] == 'TestGroup'
    assert record['$classes'] == ['TestGroup', 'TestNode', 'NSObject'], record['$classes']
    assert root['number'] == 0.1 and root['ratio'] == 0.5
    assert root['flag'] is True
    assert root['small'] == -7 and root['large'] == -(1 << 40)
    assert a.resolve(root['name']) == 'Grüße ♪'
    assert a.resolve(root['bytes']) == b'\x00\x01\x02\xff'
    assert a.color(root['color']) == (1, b'0.25 0.5 1\x00'), a.color(root['color'])

    assert root['children'] == other['children'], 'a shared list is stored once'
    items = a.list_items(root['children'])
    assert len(items) == 2 and root['child'] == items[0], 'an object referred to twice is stored once'
    leaf = a.resolve(items[0])
    assert a.class_name(leaf) == 'TestNode' and leaf['number'] == 3.0
    assert other['child'] == UID(0), 'a missing object refers to $null'

    values = [a.resolve(u) for u in a.list_items(root['values'])]
    assert values == [0.5, -2.0] and all(isinstance(v, float) for v in values), values
    colors = [a.color(u) for u in a.list_items(root['colors'])]
    assert colors == [(4, b'0.5 0.25\x00'), (3, b'0.6666666666666666\x00')], colors


def archive(build):
    """An archive around the objects that build(add, record) puts in its table; build answers the top level."""
    objects = ['$null']

    def add(obj):
        objects.append(obj)
        return UID(len(objects) - 1)

    def record(name, *bases):
        return add({'$classname': name, '$classes': [name, *bases, 'NSObject']})

    top = build(add, record)
    return {'$archiver': 'NSKeyedArchiver', '$version': 100000, '$top': top, '$objects': objects}


def reference_objects(add, record):
    """Objects as another writer would make them: mutable kinds, wrapped strings and data, numbers of all kinds."""
    group_class = record('TestGroup', 'TestNode')
    node_class = record('TestNode')
    mutable_array = record('NSMutableArray', 'NSArray')
    leaf = add({'$class': node_class, 'number': 3, 'name': add('leaf')})
    root = add({
        '$class': group_class,
        'number': 1.25, 'ratio': 0.75, 'flag': True, 'small': -5, 'large': 1 << 40,
        'name': add({'$class': record('NSMutableString', 'NSString'), 'NS.string': 'wrapped ♪'}),
        'bytes': add({'$class': record('NSMutableData', 'NSData'), 'NS.data': b'\x00\xfe'}),
        'color': add({'$class': record('NSColor'), 'NSColorSpace': 2, 'NSRGB': b'0.1 0.2 0.3 0.4\x00'}),
        'child': leaf,
        'children': add({'$class': mutable_array, 'NS.objects': [leaf, leaf]}),
        'values': add({'$class': mutable_array, 'NS.objects': [add(2.5), add(3), add(True)]}),
    })
    return {'root': root}


def as_xml_references(value):
    if isinstance(value, UID):
        return {'CF$UID': value.data}
    if isinstance(value, dict):
        return {k: as_xml_references(v) for k, v in value.items()}
    if isinstance(value, list):
        return [as_xml_references(v) for v in value]
    return value


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == 'check':
        check(path)
    elif mode == 'write-binary':
        with open(path, 'wb') as f:
            plistlib.dump(archive(reference_objects), f, fmt=plistlib.FMT_BINARY, sort_keys=False)
    elif mode == 'write-xml':
        with open(path, 'wb') as f:
            plistlib.dump(as_xml_references(archive(reference_objects)), f, fmt=plistlib.FMT_XML, sort_keys=False)
    else:
        sys.exit(f'unknown mode {mode}')


if __name__ == '__main__':
    main()
