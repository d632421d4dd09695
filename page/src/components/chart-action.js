// One action of the chart pane (a save, an export, a copy) for a component that emits `started`
// before it, `failed` with the failure's text (also logged) when it fails and, unless told
// otherwise, `finished` after it however it ended.
export async function runChartAction(emit, action, { finished = true } = {}) {
  emit('started')
  try {
    await action()
  } catch (failure) {
    const text = String(failure)
    console.log(text)
    emit('failed', text)
  } finally {
    if (finished) emit('finished')
  }
}
