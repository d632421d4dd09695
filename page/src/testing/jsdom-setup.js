// What the components use of the browser and jsdom lacks: ResizeObserver, whose callbacks a
// layout-free document would never have reason to call.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
}
