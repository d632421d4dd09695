import { describe, expect, it } from 'vitest'
import { xmlText } from './xml-text.js'

describe('xmlText', () => {
  it.each([
    ['a &lt; b &amp;&amp; c &gt; d', 'a < b && c > d'],
    ['&quot;x&quot; &apos;y&apos;', `"x" 'y'`],
    ['&#20320;&#x597D; &#x1F642;', '你好 🙂'],
    ['&amp;lt;', '&lt;'],
    ['&nbsp; &unknown; & alone', '&nbsp; &unknown; & alone'],
  ])('reads %j as %j', (xml, text) => {
    expect(xmlText(xml)).toBe(text)
  })
})
