// Narrows a function list to what a person can scan: the functions whose qualified name holds
// `query` (ignoring case), in source order, at most `limit` of them.

export const SHOWN_AT_MOST = 200

// { shown: the first matches, more: how many further ones match }
export function matchingFunctions(functions, query = '', limit = SHOWN_AT_MOST) {
  const wanted = query.trim().toLowerCase()
  const matches = wanted ? functions.filter((f) => f.qualifiedName.toLowerCase().includes(wanted)) : functions
  return { shown: matches.slice(0, limit), more: Math.max(0, matches.length - limit) }
}
