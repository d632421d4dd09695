// Control characters that neither output format can carry.
#pragma once

namespace tarnwick {

// True for the control characters other than the tab and the line breaks (LF, CR): DOT ends a
// quoted string at a NUL and XML refuses the others in Graphviz's SVG; TeX refuses or ends on
// them. Both writers show each as one blank.
constexpr bool is_stray_control(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

}  // namespace tarnwick
