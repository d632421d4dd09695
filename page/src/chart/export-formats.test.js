import { describe, expect, it } from 'vitest'
import { DIALOGS, EXPORT_FORMATS, suggestedFileName } from './export-formats.js'

describe('suggestedFileName', () => {
  it.each([
    ['main', 'svg', 'main.svg'],
    ['geo::Shape::area', 'png', 'geo.Shape.area.png'],
    ['Vec<T>::push', 'tex', 'Vec<T>.push.tex'],
    ['operator/', 'pdf', 'operator_.pdf'],
    ['a\\b\u0001c', 'dot', 'a_b_c.dot'],
    ['::area', 'mmd', 'area.mmd'],
    ['', 'svg', 'chart.svg'],
    [undefined, 'png', 'chart.png'],
  ])('names %j as a file: %s', (name, extension, expected) => {
    expect(suggestedFileName(name, extension)).toBe(expected)
  })
})

describe('EXPORT_FORMATS', () => {
  it('has a dialog for every format but SVG, whose dialog is the Save button’s', () => {
    for (const format of EXPORT_FORMATS) {
      if (format.kind === 'svg') continue
      expect(DIALOGS[format.extension]?.filter.extensions[0], format.id).toBe(format.extension)
    }
  })
})
