# Writes the large inputs of the hostile help file into OUT, rather than keeping
# megabytes in the repository: a topic past the size budget of a page (TOPIC_LINES
# lines of 60 bytes; by default about 1 MiB, four times the budget), a contents
# file whose first entry has a name of NAME_BYTES bytes (by default 1 MiB), and
# the topics within the size budget that once cost the viewer's layout a minute
# or more (the fifth, spans.html, is small enough to keep): 2,200 small tables
# inside seven more, 10,900 nested quotes, a word of 120,000 characters, and a row
# of 21,800 cells.
if(NOT DEFINED TOPIC_LINES)
  set(TOPIC_LINES 17500)
endif()
if(NOT DEFINED NAME_BYTES)
  set(NAME_BYTES 1048576)
endif()
string(REPEAT "<p>One line of an over-long topic, repeated to fill it.</p>\n" ${TOPIC_LINES} lines)
file(WRITE ${OUT}/large.html
  "<html>\n<head><title>Large</title></head>\n<body>\n<h1>Large topic</h1>\n${lines}<p>End of large</p>\n</body>\n</html>\n")
string(REPEAT "N" ${NAME_BYTES} name)
file(WRITE ${OUT}/toc.hhc "<html><body>\n<ul>\n"
  "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"${name}\"><param name=\"Local\" value=\"nested.html\"></object>\n"
  "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Images\"><param name=\"Local\" value=\"images.html\"></object>\n"
  "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Large\"><param name=\"Local\" value=\"large.html\"></object>\n"
  "</ul>\n</body></html>\n")

string(REPEAT "<table border=\"1\"><tr><td>" 7 outer)
string(REPEAT "</td></tr></table>" 7 outerEnd)
string(REPEAT "<table border=\"1\"><tr><td>small cell</td></tr></table>\n" 2200 tables)
file(WRITE ${OUT}/small-tables.html
  "<html>\n<head><title>Small tables</title></head>\n<body>\n<h1>Small tables</h1>\n${outer}\n${tables}${outerEnd}\n<p>End of small tables</p>\n</body>\n</html>\n")
string(REPEAT "<blockquote>" 10900 quotes)
file(WRITE ${OUT}/blockquotes.html
  "<html><head><title>Quotes</title></head><body><h1>Quotes</h1>${quotes}Innermost quote. End of quotes</body></html>\n")
string(REPEAT "w" 120000 word)
file(WRITE ${OUT}/long-word.html
  "<html>\n<head><title>Long word</title></head>\n<body>\n<h1>Long word</h1>\n<p>${word}</p>\n<p>End of long word</p>\n</body>\n</html>\n")
string(REPEAT "<td>x" 21800 cells)
file(WRITE ${OUT}/wide-row.html
  "<html>\n<head><title>Wide row</title></head>\n<body>\n<h1>Wide row</h1>\n<table border=\"1\"><tr>${cells}</tr></table>\n<p>End of wide row</p>\n</body>\n</html>\n")
