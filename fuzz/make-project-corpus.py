#!/usr/bin/env python3
"""Writes the seed corpus of the project fuzz target (fuzz/corpus/project/) with Python's plistlib.

A valid project with every block kind nested, in binary and XML, an older one (the fade block's older class name,
samples stored beside a sound's recipe), and damaged ones: one of each kind of fault the project reader refuses.
Run it again after changing it and check in what it writes.
"""
import os
import struct
import sys
from plistlib import UID

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, 'corpus', 'project')
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'platform'))
sys.path.insert(0, HERE)
from ArchiveInterop import archive  # noqa: E402
make_archive_corpus = __import__('make-archive-corpus')
binary, xml = make_archive_corpus.binary, make_archive_corpus.xml

VIEW = ['NSView', 'NSResponder']


def project(add, record, fade_name='BTFadeBlock', **changes):
    array = record('NSArray')
    color = add({'$class': record('NSColor'), 'NSColorSpace': 1, 'NSRGB': b'1 0.5 0\x00'})

    def blocks(*items):
        return add({'$class': array, 'NS.objects': list(items)})

    def block(kind, bases, **values):
        base = {'width': 60.0, 'minWidth': 20.0, 'flipped': False, 'resizable': True, 'position': 2, 'color': color}
        base.update(values)
        return add({'$class': record(kind, *bases, 'BTBlock', *VIEW), **base})

    curve = ['BTCurveBlock']
    container = ['BTContainerBlock']
    line = block('BTLineBlock', curve, leftValue=0.0, rightValue=1.0, flipped=True)
    sine = block('BTSineBlock', curve, leftValue=0.25, rightValue=0.75, position=3)
    random = block('BTRandomBlock', [], nodes=blocks(*[add(v) for v in (0.5, -0.25, 1.0, -1.0)]), randomness=0.5,
                   position=1)
    fade = block(fade_name, container, blocks=blocks(sine, random), leftValue=0.0, rightValue=1.0, resizable=False)
    loop = block('BTLoopBlock', container, blocks=blocks(fade), loopCount=3, resizable=False)
    recipe = blocks(block('BTSineBlock', curve, leftValue=0.0, rightValue=1.0))
    sound = {'waveFormBlocks': recipe, 'amplitudeBlocks': blocks(block('BTLineBlock', curve, leftValue=1.0,
                                                                       rightValue=1.0)),
             'frequencyBlocks': blocks(), 'middleFrequency': 452.5, 'samplingRate': 44100.0, 'sampleCount': 400}
    sound.update(changes.pop('sound', {}))
    result = block('BTSoundBlock', [], position=1, **sound)
    kept = block('BTSoundBlock', [], **dict(sound, sampleCount=100))
    top = {'waveFormBlocks': blocks(line, loop), 'frequencyBlocks': blocks(),
           'amplitudeBlocks': blocks(block('BTLineBlock', curve, leftValue=1.0, rightValue=0.5)),
           'duration': 0.01, 'frequency': 2.5, 'resultBlock': result, 'toolboxBlocks': blocks(kept)}
    top.update(changes)
    return top


def older(add, record):
    samples = struct.pack('<4d', 0.0, 0.5, -0.5, 1.0)
    clip = add({'$class': record('BTAudioClip'), 'samplingRate': 22050.0, 'data': add(samples)})
    return project(add, record, fade_name='NSLinearAmplifierBlock', sound={'audioClip': clip})


def cycle(add, record):
    array, loop = record('NSArray'), record('BTLoopBlock', 'BTContainerBlock', 'BTBlock')
    first = add({'$class': loop, 'blocks': UID(4)})
    add({'$class': array, 'NS.objects': [first]})
    return {'waveFormBlocks': add({'$class': array, 'NS.objects': [first]})}


def deep(depth):
    def build(add, record):
        array, loop = record('NSArray'), record('BTLoopBlock', 'BTContainerBlock', 'BTBlock')
        inner = add({'$class': array, 'NS.objects': []})
        for _ in range(depth):
            inner = add({'$class': array, 'NS.objects': [add({'$class': loop, 'blocks': inner})]})
        return {'waveFormBlocks': inner}
    return build


def two_places(add, record):
    top = project(add, record)
    top['amplitudeBlocks'] = top['waveFormBlocks']
    return top


def seeds():
    valid = archive(project)
    yield 'valid-project.bplist', binary(valid)
    yield 'valid-project.xml', xml(valid)
    yield 'valid-older.bplist', binary(archive(older))
    yield 'damaged-truncated.bplist', binary(valid)[:-60]
    yield 'damaged-cycle.bplist', binary(archive(cycle))
    yield 'damaged-deep.bplist', binary(archive(deep(140)))
    yield 'damaged-types.bplist', binary(archive(lambda a, r: project(a, r, duration='4', resultBlock=UID(1))))
    yield 'damaged-reference.bplist', binary(archive(lambda a, r: project(a, r, toolboxBlocks=UID(999))))
    yield 'damaged-not-finite.bplist', binary(archive(lambda a, r: project(
        a, r, frequency=float('inf'), sound={'middleFrequency': float('nan')})))
    yield 'damaged-long-sound.bplist', binary(archive(lambda a, r: project(a, r, sound={'sampleCount': (1 << 32) - 1})))
    yield 'damaged-two-places.bplist', binary(archive(two_places))


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name in os.listdir(CORPUS):
        os.remove(os.path.join(CORPUS, name))
    for name, data in seeds():
        with open(os.path.join(CORPUS, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
