#!/usr/bin/env bash
# Writes a quiz of long captions to standard output, for the screenshots: a question
# of 2,000 characters and options of 390.
set -euo pipefail
sentence="In which of the great river valleys of the ancient world did the earliest farming communities learn to control the yearly floods with canals and dikes so that the fields could be watered through the dry season"
question=""
while [ ${#question} -lt 2000 ]; do question+="$sentence "; done
question=${question:0:2000}
printf 'KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nLong Questions;Place\r\n'
for i in 1 2 3 4 5 6; do
  value=""
  while [ ${#value} -lt 390 ]; do
    value+="Answer $i: a long description of a place where people lived by the river and grew barley, wheat and flax on the fertile silt left behind by the flood every year "
  done
  printf 'Subject %s;%s\r\n' "$i" "${value:0:390}"
done
printf '\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n1-3 %s [OBJ]?\r\nSCORES\r\n' "$question"
