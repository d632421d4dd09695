// Starts tarnwick-gui again and again and checks each start (see startup_check.mjs); prints one
// line per start and a summary; exits 1 when any start went wrong.
// Usage: node check_startups.mjs PROGRAM [STARTS]   (default 50)
import { SAMPLE_PROGRAM } from './programs.mjs'
import { checkOneStart } from './startup_check.mjs'

const [program, startsArgument = '50'] = process.argv.slice(2)
const starts = Number(startsArgument)
if (!program || !(starts > 0)) {
  console.error('usage: node check_startups.mjs PROGRAM [STARTS]')
  process.exit(2)
}
let failed = 0
for (let i = 1; i <= starts; i++) {
  const faults = await checkOneStart(program, SAMPLE_PROGRAM)
  if (faults.length > 0) failed += 1
  console.log(`start ${i}: ${faults.length === 0 ? 'ok' : faults.join('; ')}`)
}
console.log(`${starts - failed} of ${starts} starts showed the sample and took a key`)
process.exit(failed === 0 ? 0 : 1)
