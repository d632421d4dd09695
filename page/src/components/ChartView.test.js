import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import ChartView from './ChartView.vue'
import { PICTURE_SHOWN } from '../chart/svg-picture.js'

// A picture of 600 × 1200 points, that is 800 × 1600 pixels, in a 400 × 300 pane.
const svgOf = (label, size = 'width="600pt" height="1200pt"') =>
  `<svg xmlns="http://www.w3.org/2000/svg" ${size} viewBox="0 0 600 1200"><g class="graph"><g class="node"><title>D4</title><text>${label}</text></g></g></svg>`
const FIT = 300 / 1600

function mountView(props = {}) {
  return mount(ChartView, { props: { svg: svgOf('a'), ...props }, attachTo: document.body })
}
const viewOf = (wrapper) => ({ ...wrapper.vm.view })

describe('ChartView', () => {
  beforeEach(() => {
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(400)
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(300)
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('shows the picture fitted and centred, drawn at its scale, and offers its root element', async () => {
    const wrapper = mountView()
    await wrapper.vm.$nextTick()
    expect(viewOf(wrapper)).toEqual({ scale: FIT, x: (400 - 800 * FIT) / 2, y: 0 })
    const svg = wrapper.vm.svgElement()
    expect(svg.querySelector('g.node').getAttribute('data-title')).toBe('D4')
    expect([svg.style.width, svg.style.height]).toEqual([`${800 * FIT}px`, `${1600 * FIT}px`])
    expect(wrapper.find('#img').attributes('style')).toContain(`translate(${(400 - 800 * FIT) / 2}px, 0px)`)
  })

  it('keeps a chosen view for the next chart of the same function, and fits the chart of another', async () => {
    const wrapper = mountView({ subject: 'main' })
    wrapper.vm.actualSize()
    wrapper.vm.zoomBy(2, { x: 0, y: 0 })
    const chosen = viewOf(wrapper)
    expect(chosen.scale).toBe(2)
    await wrapper.setProps({ svg: svgOf('b') })
    expect(viewOf(wrapper)).toEqual(chosen)
    await wrapper.setProps({ svg: svgOf('c'), subject: 'area' })
    expect(viewOf(wrapper).scale).toBe(FIT)
  })

  it('fits every new chart again after Fit', async () => {
    const wrapper = mountView()
    wrapper.vm.zoomBy(3)
    wrapper.vm.fit()
    await wrapper.setProps({ svg: svgOf('b', 'width="300pt" height="3000pt"') })
    expect(viewOf(wrapper).scale).toBeCloseTo(300 / 4000, 12)
  })

  it('takes its keys only for zooming, panning and fitting', async () => {
    const wrapper = mountView()
    const keys = async (key, options = {}) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...options })
      wrapper.find('.chart-view').element.dispatchEvent(event)
      await wrapper.vm.$nextTick()
      return event.defaultPrevented
    }
    expect(await keys('1')).toBe(true)
    expect(viewOf(wrapper).scale).toBe(1)
    expect(await keys('+', { ctrlKey: true })).toBe(true)
    expect(viewOf(wrapper).scale).toBe(1.25)
    const before = viewOf(wrapper)
    expect(await keys('ArrowDown')).toBe(true)
    expect(viewOf(wrapper)).toEqual({ ...before, y: before.y - 48 })
    expect(await keys('a')).toBe(false)
    expect(await keys('+', { altKey: true })).toBe(false)
    expect(await keys('0')).toBe(true)
    expect(viewOf(wrapper).scale).toBe(FIT)
  })

  it("zooms at the fingers for the application's pinch events", () => {
    const wrapper = mountView()
    wrapper.vm.actualSize()
    const before = viewOf(wrapper)
    const pinch = (factor) =>
      wrapper.find('#img').element.dispatchEvent(new CustomEvent('tarnwick-pinch', { bubbles: true, detail: { factor, x: 100, y: 50 } }))
    pinch(1.5)
    pinch(4 / 3)
    const after = viewOf(wrapper)
    expect(after.scale).toBeCloseTo(2, 12)
    // The picture's point under the fingers (the pane's box is at 0, 0 in jsdom) stays there.
    expect((100 - after.x) / after.scale).toBeCloseTo((100 - before.x) / before.scale, 9)
    expect((50 - after.y) / after.scale).toBeCloseTo((50 - before.y) / before.scale, 9)
  })

  it('brings a rectangle of the picture into view at the scale it has', () => {
    const wrapper = mountView()
    wrapper.vm.actualSize()
    wrapper.vm.bringIntoView({ x: 700, y: 1500, width: 50, height: 20 })
    // With the 16-pixel margin inside the pane's edges.
    expect(viewOf(wrapper)).toEqual({ scale: 1, x: 400 - 16 - 750, y: 300 - 16 - 1520 })
  })

  it('shows nothing and says why in the console for an SVG text it refuses', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    const wrapper = mountView({ svg: '<html xmlns="http://www.w3.org/1999/xhtml"/>' })
    expect(wrapper.vm.svgElement()).toBe(null)
    expect(String(log.mock.calls[0][0])).toMatch(/root is no SVG element/)
  })

  it('shows a new picture as an image of its text first, then its SVG element, for the newest text only', async () => {
    let decodes = []
    HTMLImageElement.prototype.decode = function () {
      return new Promise((resolve, reject) => decodes.push({ image: this, resolve, reject }))
    }
    try {
      const wrapper = mountView()
      const shownEvents = vi.fn()
      wrapper.element.addEventListener(PICTURE_SHOWN, shownEvents)
      const decoded = async (which) => {
        decodes.find(({ image }) => decodeURIComponent(image.src).includes(`<text>${which}</text>`)).resolve()
        await new Promise((resolve) => setTimeout(resolve))
      }
      await decoded('a')
      const stage = wrapper.find('#img').element
      expect(stage.querySelector('img').style.width).toBe(`${800 * FIT}px`)
      expect(viewOf(wrapper)).toEqual({ scale: FIT, x: (400 - 800 * FIT) / 2, y: 0 })
      await vi.waitFor(() => expect(wrapper.vm.svgElement()).not.toBeNull())
      expect([...stage.children].map((e) => e.localName)).toEqual(['svg'])
      expect(shownEvents).toHaveBeenCalledTimes(1)

      // A newer text while the image of the one before is being decoded: the older is dropped.
      await wrapper.setProps({ svg: svgOf('b') })
      await wrapper.setProps({ svg: svgOf('c') })
      await decoded('b')
      await decoded('c')
      await vi.waitFor(() => expect(wrapper.vm.svgElement().textContent).toContain('c'))
      expect([...stage.children].map((e) => e.localName)).toEqual(['svg'])
      expect(shownEvents).toHaveBeenCalledTimes(2)

      // An image that cannot be decoded leaves the text to the parser, which refuses it.
      vi.spyOn(console, 'error').mockImplementation(() => {})
      await wrapper.setProps({ svg: '<svg xmlns="http://www.w3.org/2000/svg"><g>' })
      decodes.at(-1).reject(new Error('broken'))
      await vi.waitFor(() => expect(wrapper.vm.svgElement()).toBeNull())
      expect(stage.children).toHaveLength(0)
    } finally {
      delete HTMLImageElement.prototype.decode
    }
  })
})
